#include "platform/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// A title bar and thin borders, for a window whose frame is not known yet.
const QMargins TypicalFrame(4, 30, 4, 4);

} // namespace

QRect availableScreenArea(const QWidget* widget) {
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins windowFrameMargins(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    if (!window || !window->isVisible())
        return TypicalFrame;
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    // Until the window system has framed the window, the two are the same.
    return margins.isNull() ? TypicalFrame : margins;
}

QSize sizeOnScreen(QSize wanted, const QWidget* over) {
    const QRect area = availableScreenArea(over);
    if (area.isEmpty())
        return wanted;
    return wanted.boundedTo(area.size().shrunkBy(windowFrameMargins(over)));
}
