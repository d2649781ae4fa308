#pragma once

// Whether the user reads the program's messages in Japanese: the locale for messages, as the C
// library chooses it (LC_ALL, else LC_MESSAGES, else LANG, the first that is set and not empty),
// is Japanese (ja, ja_JP.UTF-8, ...). False in the C and POSIX locales and when none is set.
bool japaneseMessages();
