#include "controls/DialogKeyOffer.h"

#include "controls/plButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

DialogKeyOffer::DialogKeyOffer(QWidget* form) : QObject(form), m_form(form) {
    qApp->installEventFilter(this);
}

bool DialogKeyOffer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
        return false;
    // Qt hands an ignored key on to the parents of its receiver; offer it
    // once, when it reaches its first receiver: the focused control, or the
    // window itself when nothing in it has the focus.
    auto* receiver = static_cast<QWidget*>(watched);
    if (receiver->window() != m_form)
        return false;
    QWidget* focused = m_form->focusWidget();
    if (receiver != (focused ? focused : m_form))
        return false;
    return offer(m_form, key->key(), key->modifiers());
}

bool DialogKeyOffer::offer(QWidget* parent, int key, Qt::KeyboardModifiers modifiers) {
    for (QObject* child : parent->children()) {
        if (!child->isWidgetType())
            continue;
        auto* widget = static_cast<QWidget*>(child);
        if (widget->isWindow())
            continue;
        if (auto* button = qobject_cast<TplButton*>(widget);
            button && button->DialogKey(key, modifiers))
            return true;
        if (offer(widget, key, modifiers))
            return true;
    }
    return false;
}
