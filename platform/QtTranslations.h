#pragma once

#include <QString>

class QObject;
class QTranslator;

// Installs Qt's own Japanese texts (qtbase_ja: the file dialog, its warnings, the standard
// buttons, the command-line parser's errors) whatever the user's locale, from `folder` (Qt's
// translations folder by default). Returns the installed translator, owned by `owner` and
// removed again when it is destroyed; nothing when the folder has no such file, which is no
// error: Qt's texts then stay English.
QTranslator* installQtTranslations(QObject* owner, const QString& folder = QString());

// Makes Japanese the locale Qt's widgets write and read in, whatever the user's locale: the types
// the file dialog names (from the MIME database), the calendar's months and days, the numbers of
// spin boxes. The system's locale (QLocale::system(), the user's) is left as it is.
void useJapaneseFormats();

// Qt's own Japanese text for `source` in `context` (as QCoreApplication::translate would give it
// with the translations installed), read from qtbase_ja without any application object: before
// one exists. `source` itself when there is no such text.
QString japaneseQtText(const char* context, const char* source, const QString& folder = QString());
