#pragma once

#include <QFont>
#include <QString>

// Maps the face names the windows and the seal ask for onto the installed
// Japanese fonts. Call once after the application object exists.
void installFontSubstitutions();

// A font of the given face whose character (em) height is `pixels`.
QFont fontWithCharHeight(const QString& family, int pixels);
