#pragma once

#include <QAccessibleWidget>

class TplButton;

// What assistive technology sees of a TplButton: a push button named by its caption, described
// by its tooltip, with a press action that clicks it (and a focus action while it takes the
// focus), the button's shortcut as the press action's key binding, and the focusable, focused,
// pressed and unavailable states of the button as they are now.
class TplButtonAccessible : public QAccessibleWidget {
public:
    explicit TplButtonAccessible(TplButton* button);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;

    QStringList actionNames() const override;
    // The press is carried out from the event loop, as a click of the mouse would be, so the
    // caller is answered before the command runs (its boxes are modal).
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // Makes TplButton and its subclasses known to QAccessible; once per program, repeated calls
    // do nothing.
    static void install();

    // Tell assistive technology, when it listens, that the button's states in `changed` or its
    // name changed.
    static void announceStateChange(TplButton* button, const QAccessible::State& changed);
    static void announceNameChange(TplButton* button);

private:
    TplButton* button() const;
};
