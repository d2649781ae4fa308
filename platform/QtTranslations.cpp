/*
 * Loads Qt's own Japanese catalogue, qtbase_ja, from the given folder or from Qt's translations
 * path when none is given. It either installs the catalogue for the whole application or reads a
 * single text from a translator that lives only for the call, and it can set Japan's Japanese as
 * the default locale.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

QString translationsFolder(const QString& folder) {
    return folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
}

} // namespace

QTranslator* installQtTranslations(QObject* owner, const QString& folder) {
    const QString from = translationsFolder(folder);
    auto* translator = new QTranslator(owner);
    // If loading or installing fails, the translator is deleted at once so that `owner` keeps no
    // unused child, and the caller gets null.
    if (!translator->load(QStringLiteral("qtbase_ja"), from) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

void useJapaneseFormats() {
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
}

QString japaneseQtText(const char* context, const char* source, const QString& folder) {
    QTranslator translator;
    if (translator.load(QStringLiteral("qtbase_ja"), translationsFolder(folder))) {
        const QString text = translator.translate(context, source);
        // An entry with an empty translation counts as missing, so the English source text is
        // returned.
        if (!text.isEmpty())
            return text;
    }
    return QString::fromUtf8(source);
}
