#include "output/SaveFolder.h"

#include "platform/PosixFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <stdexcept>

#include <fcntl.h>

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

namespace {

// Makes the entries of a folder durable; false when that fails.
bool syncFolder(const QString& path) {
    const FileDescriptor folder(
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return folder.valid() && ::fsync(folder.get()) == 0;
}

} // namespace

bool makeFolder(const QString& folder) {
    if (QFileInfo(folder).isDir())
        return true;
    // The folders that are missing, outermost first.
    QStringList missing;
    for (QString path = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).path();
        if (parent == path)
            break;
        path = parent;
    }
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return false;
    // A folder made now is on disk once the folder that holds its entry is, so that files
    // reported written in it are not lost with it.
    for (const QString& made : missing) {
        if (!syncFolder(QFileInfo(made).path()))
            return false;
    }
    return true;
}

} // namespace output
