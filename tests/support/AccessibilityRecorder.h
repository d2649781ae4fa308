#pragma once

#include <QAccessible>
#include <QObject>
#include <QPointer>

#include <vector>

class QAccessibleInterface;

// Stands for assistive technology listening on the bus for its life: accessibility is switched on
// and every accessibility event of the program is recorded.
class AccessibilityRecorder {
public:
    struct Event {
        QPointer<QObject> object;
        QAccessible::Event type;
        QAccessible::State changed; // for state changes
    };

    AccessibilityRecorder();
    ~AccessibilityRecorder();
    AccessibilityRecorder(const AccessibilityRecorder&) = delete;
    AccessibilityRecorder& operator=(const AccessibilityRecorder&) = delete;

    const std::vector<Event>& events() const { return m_events; }
    void clear() { m_events.clear(); }

    // How many events of `type` were told of `object`.
    int count(const QObject* object, QAccessible::Event type) const;
    // How many state changes of `object` named the state that `which` picks.
    template <typename Pick> int stateChanges(const QObject* object, Pick which) const {
        int n = 0;
        for (const Event& event : m_events) {
            if (event.object == object && event.type == QAccessible::StateChanged &&
                which(event.changed))
                ++n;
        }
        return n;
    }

private:
    static void record(QAccessibleEvent* event);

    std::vector<Event> m_events;
    QAccessible::UpdateHandler m_previous;
};

// The accessible interfaces under `root` (itself included), depth first.
std::vector<QAccessibleInterface*> accessibleTree(QAccessibleInterface* root);

// The interface that assistive technology sees for `object`.
QAccessibleInterface* accessibleOf(QObject* object);
