#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where the program's windows may stand: the part of the screen that panels and docks leave free.

// The available geometry (the screen less its panels and docks) of the screen `widget` is on, or
// of the primary screen when `widget` is null or on none; an empty rectangle without a screen.
QRect availableScreenArea(const QWidget* widget);

// The window system's frame round the top-level window of `widget` (its title bar and borders):
// the difference between its frame and its client area once it is shown. Windows of one program
// get the same frame, so a window not yet shown is given that of `widget`'s shown top-level;
// without one, a title bar and thin borders.
QMargins windowFrameMargins(const QWidget* widget);

// The client size a window wanting `wanted` may have on the screen of `over` (the window it opens
// over): as much of `wanted` as leaves the window, with its frame, wholly in the screen's
// available area.
QSize sizeOnScreen(QSize wanted, const QWidget* over);
