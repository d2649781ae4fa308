/*
 * Supplies the accessibility interface for TplButton and the hooks the button calls to report
 * changes. install() registers a factory once, and the factory hands out a TplButtonAccessible for
 * objects of class TplButton. The interface does not cache anything: every query reads the
 * button's captions, Shortcut, HasFocus and isDown as they are at that moment. The static announce
 * helpers send Qt accessibility events only while an assistive client is listening.
 */
#include "controls/TplButtonAccessible.h"

#include "controls/plButton.h"

#include <QAccessible>
#include <QKeySequence>
#include <QPointer>
#include <QTimer>

namespace {

// Qt asks the factory with each class name along the object's meta-object chain, so a subclass is
// matched through its TplButton base. Any other name gets nullptr, which leaves the object to
// other factories.
QAccessibleInterface* createAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("TplButton"))
        return new TplButtonAccessible(static_cast<TplButton*>(object));
    return nullptr;
}

} // namespace

TplButtonAccessible::TplButtonAccessible(TplButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

TplButton* TplButtonAccessible::button() const {
    return static_cast<TplButton*>(widget());
}

QString TplButtonAccessible::text(QAccessible::Text t) const {
    // An explicit accessibleName always wins. Otherwise the name joins the non-empty caption lines
    // with one space: "Save" and "All" give "Save All", "OK" and "" give "OK", and two empty lines
    // give an empty name.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
        QStringList lines;
        for (const TplBtnCaption* line : {button()->CaptionA(), button()->CaptionB()}) {
            if (!line->Caption().isEmpty())
                lines.push_back(line->Caption());
        }
        return lines.join(QLatin1Char(' '));
    }
    if (t == QAccessible::Accelerator)
        return button()->Shortcut().toString(QKeySequence::NativeText);
    return QAccessibleWidget::text(t);
}

QAccessible::State TplButtonAccessible::state() const {
    // The base state supplies focused, unavailable and the rest; only focusable and pressed are
    // replaced with the button's own view.
    QAccessible::State state = QAccessibleWidget::state();
    // The buttons take the focus on a press even where Tab passes them by.
    state.focusable = button()->HasFocus();
    state.pressed = button()->isDown();
    return state;
}

QStringList TplButtonAccessible::actionNames() const {
    QStringList names;
    // A disabled button offers no actions. An enabled one always offers press, and offers
    // set-focus only while HasFocus is on.
    if (!widget()->isEnabled())
        return names;
    names << pressAction();
    if (button()->HasFocus())
        names << setFocusAction();
    return names;
}

void TplButtonAccessible::doAction(const QString& actionName) {
    if (!widget()->isEnabled())
        return;
    TplButton* target = button();
    if (actionName == pressAction()) {
        // With the button as context object, the queued call is dropped if the button is destroyed
        // first. isEnabled is checked again because the button may be disabled before the event
        // loop runs the call.
        QTimer::singleShot(0, target, [target] {
            if (target->isEnabled())
                target->Click();
        });
    } else if (actionName == setFocusAction() && target->HasFocus()) {
        // Asking for the focus action while HasFocus is off does nothing, which matches
        // actionNames not listing it.
        target->setFocus(Qt::OtherFocusReason);
    }
}

QStringList TplButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    if (actionName == pressAction() && !button()->Shortcut().isEmpty())
        return {button()->Shortcut().toString(QKeySequence::NativeText)};
    return {};
}

void TplButtonAccessible::install() {
    // A function-local static runs its initializer once, so installFactory is called only on the
    // first install().
    static const bool installed = [] {
        QAccessible::installFactory(createAccessible);
        return true;
    }();
    (void)installed;
}

void TplButtonAccessible::announceStateChange(TplButton* button,
                                              const QAccessible::State& changed) {
    // Nothing is built or sent while no assistive client is active.
    if (!QAccessible::isActive())
        return;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

void TplButtonAccessible::announceNameChange(TplButton* button) {
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(button, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
