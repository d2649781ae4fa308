/*
 * Checks the locale variables in priority order; the first non-empty one alone decides.
 */
#include "platform/MessageLanguage.h"

#include <QByteArray>
#include <QtGlobal>

bool japaneseMessages() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray locale = qgetenv(name);
        if (locale.isEmpty())
            continue;
        // Matches "ja" alone or followed by a territory, codeset or modifier; "jav" does not
        // match.
        return locale == "ja" || locale.startsWith("ja_") || locale.startsWith("ja.") ||
               locale.startsWith("ja@");
    }
    return false;
}
