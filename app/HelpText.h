#pragma once

#include <QString>

// The text of --help in each language the program speaks. Both list the same options.
namespace commandline {

QString englishHelpText();
QString japaneseHelpText();

} // namespace commandline
