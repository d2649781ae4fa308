#pragma once

#include <QString>

// The title of an application that never sets one: the executable's file name
// without its extension, the first character kept and the rest lower-cased.
QString titleFromExecutable(const QString& executablePath);

// titleFromExecutable() of the running program.
QString applicationTitle();
