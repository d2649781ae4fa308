#include "output/OutputNames.h"

#include <QStringView>

namespace output {

namespace {

const QString signFilePrefix = QStringLiteral("印鑑_");

bool isRefused(QChar c) {
    static constexpr QStringView refused = u"\\/:*?\"<>|";
    return c.unicode() < 32 || refused.contains(c);
}

} // namespace

QString outputFolderName() {
    return QStringLiteral("印鑑画像");
}

QString outputFolderIn(const QString& desktopDir) {
    return desktopDir + QLatin1Char('/') + outputFolderName();
}

QString extensionFor(const QString& formatText) {
    QString extension = formatText;
    for (QChar& c : extension) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    }
    return extension;
}

QString signFileName(const QString& name, const QString& formatText) {
    return signFilePrefix + name + QLatin1Char('.') + extensionFor(formatText);
}

QString signFilePath(const QString& dir, const QString& name, const QString& formatText) {
    return dir + QLatin1Char('/') + signFileName(name, formatText);
}

QString reportedSignFilePath(const QString& dir, const QString& name, const QString& formatText) {
    return dir + QLatin1Char('/') + signFilePrefix + name + QLatin1Char('.') + formatText;
}

std::optional<QChar> firstRefusedCharacter(const QString& text) {
    for (QChar c : text) {
        if (isRefused(c))
            return c;
    }
    return std::nullopt;
}

} // namespace output
