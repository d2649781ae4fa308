#pragma once

#include <QObject>

class QWidget;

// Offers the dialog keys Enter and Escape to the TplButtons of one top-level
// window before the focused control sees them, one button after another in
// the window's order (depth first, in the order the controls were made),
// until one takes the key; only then is the key consumed. A key that no
// button takes reaches the focused control as usual, so Enter typed into an
// edit still reaches the edit.
//
// A form makes one, with itself as `form`, in its constructor. It watches
// the application's key events (an application event filter sees a key
// before any filter on the focused control) and ends with the form.
class DialogKeyOffer : public QObject {
    Q_OBJECT

public:
    explicit DialogKeyOffer(QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool offer(QWidget* parent, int key, Qt::KeyboardModifiers modifiers);

    QWidget* m_form;
};
