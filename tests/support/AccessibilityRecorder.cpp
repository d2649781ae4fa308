/*
 * Records every accessibility event while a recorder lives. The constructor makes it the current
 * recorder, puts a static handler in front of Qt's update handler, and then turns platform
 * accessibility on. The destructor undoes these steps in reverse order. Only the most recently
 * constructed recorder receives events, because one file-scope pointer routes them.
 */
#include "tests/support/AccessibilityRecorder.h"

#include <QAccessibleInterface>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <stdexcept>

namespace {

// The recorder that record() writes to; null when none is alive, and then events are dropped.
AccessibilityRecorder* current = nullptr;

// Accessibility is on when the platform says that something listens; Qt offers no public way to
// say so for a platform without a bus, such as the offscreen one of the tests.
void setListening(bool on) {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformAccessibility* platform = integration ? integration->accessibility() : nullptr;
    if (!platform)
        throw std::runtime_error("this platform has no accessibility");
    platform->setActive(on);
}

} // namespace

AccessibilityRecorder::AccessibilityRecorder() {
    current = this;
    // The handler that was installed before is kept so that the destructor can put it back.
    m_previous = QAccessible::installUpdateHandler(&AccessibilityRecorder::record);
    setListening(true);
}

AccessibilityRecorder::~AccessibilityRecorder() {
    // Listening is switched off before the previous handler is restored.
    setListening(false);
    QAccessible::installUpdateHandler(m_previous);
    current = nullptr;
}

void AccessibilityRecorder::record(QAccessibleEvent* event) {
    if (!current)
        return;
    Event recorded{event->object(), event->type(), {}};
    // Only state-change events carry changed states, so the cast is made only for that type.
    if (event->type() == QAccessible::StateChanged)
        recorded.changed = static_cast<QAccessibleStateChangeEvent*>(event)->changedStates();
    current->m_events.push_back(recorded);
}

int AccessibilityRecorder::count(const QObject* object, QAccessible::Event type) const {
    int n = 0;
    for (const Event& event : m_events) {
        if (event.object == object && event.type == type)
            ++n;
    }
    return n;
}

// Collects depth first in preorder: root, then each child's whole subtree in order.
std::vector<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> found;
    if (!root)
        return found;
    found.push_back(root);
    for (int i = 0; i < root->childCount(); ++i) {
        const std::vector<QAccessibleInterface*> below = accessibleTree(root->child(i));
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

QAccessibleInterface* accessibleOf(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}
