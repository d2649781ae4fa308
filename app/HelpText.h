#pragma once

#include <QString>

// The texts of --help and of inkan stamp --help in each language the program speaks. The two
// languages list the same options.
namespace commandline {

QString englishHelpText();
QString japaneseHelpText();
QString englishStampHelpText();
QString japaneseStampHelpText();

} // namespace commandline
