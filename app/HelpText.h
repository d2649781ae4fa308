#pragma once

#include <QString>

// The texts of --help and of inkan stamp --help in each language the program speaks. The two
// languages list the same options.
namespace commandline {

// The text of --help, and of inkan stamp --help, in the language the user reads messages in:
// Japanese when the locale for messages is Japanese, English otherwise.
QString helpText();
QString stampHelpText();
QString verifyHelpText();

QString englishHelpText();
QString japaneseHelpText();
QString englishStampHelpText();
QString japaneseStampHelpText();
QString englishVerifyHelpText();
QString japaneseVerifyHelpText();

} // namespace commandline
