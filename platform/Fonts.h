#pragma once

#include <QFont>
#include <QString>

// Maps the face names the windows and the seal ask for onto the installed
// Japanese fonts. Call once after the application object exists.
void installFontSubstitutions();

// A font of the given face whose character (em) height is `pixels`.
QFont fontWithCharHeight(const QString& family, int pixels);

// The face of every window of the program: the main window's, ＭＳ Ｐゴシック (a proportional
// Gothic) with 12-pixel characters. The application's font, so that the boxes, dialogs and the
// file dialog take it whatever face the locale would give them.
QFont windowsFont();
