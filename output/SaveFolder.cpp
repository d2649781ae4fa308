#include "output/SaveFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace output {

QString desktopFolder() {
    // Without HOME, Qt falls back to "/" and would offer "//Desktop".
    if (qEnvironmentVariableIsEmpty("HOME"))
        throw std::runtime_error(
            "デスクトップフォルダを取得できません。ホームフォルダがありません");

    const QString location = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (location.isEmpty() || !QDir::isAbsolutePath(location)) {
        throw std::runtime_error(
            QStringLiteral("デスクトップフォルダを取得できません。%1")
                .arg(location.isEmpty() ? QStringLiteral("場所が設定されていません")
                                        : QStringLiteral("絶対パスではありません: ") + location)
                .toStdString());
    }
    return QDir::cleanPath(location);
}

bool makeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir())
        return true;
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

} // namespace output
