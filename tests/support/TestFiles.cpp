/*
 * File helpers for the tests: listing, reading and writing files, finding what a writer process
 * has staged but not yet committed, and setting environment variables for a scope. stagedFilesOf
 * looks in two places: the process's open descriptors under /proc, for files with no name, and the
 * per-user staging folder, for named ".tmp" files. TemporaryHome builds on two ScopedEnvironment
 * members, which put HOME and XDG_CONFIG_HOME back when it is destroyed.
 */
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <unistd.h>

namespace testfiles {

QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    // A missing or unreadable file gives the same empty array as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString stagingFolderOf(const QString& dir) {
    // Keyed by effective user id, so user 1000 gets "<dir>/.inkan-staging-1000".
    return dir + QStringLiteral("/.inkan-staging-") + QString::number(::geteuid());
}

QStringList stagedFilesOf(qint64 pid, const QString& dir) {
    QStringList staged;
    // A file without a name shows as "<folder>/#<inode> (deleted)" among the descriptors.
    const QString nameless = QFileInfo(dir).canonicalFilePath() + QStringLiteral("/#");
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(descriptors).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = descriptors + QLatin1Char('/') + fd;
        char link[4096];
        // readlink writes no terminating null, so only the returned size is used.
        const ssize_t size = ::readlink(QFile::encodeName(path).constData(), link, sizeof link);
        if (size <= 0)
            continue;
        const QString target = QFile::decodeName(QByteArray(link, size));
        if (target.startsWith(nameless) && target.endsWith(QStringLiteral(" (deleted)")))
            staged.push_back(path);
    }
    const QString folder = stagingFolderOf(dir);
    for (const QString& name : QDir(folder).entryList({QStringLiteral("*.tmp")}, QDir::Files))
        staged.push_back(folder + QLatin1Char('/') + name);
    return staged;
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        throw std::runtime_error("test set-up cannot write " + path.toStdString());
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::optional<QByteArray>& value)
    : name_(name), wasSet_(qEnvironmentVariableIsSet(name)), oldValue_(qgetenv(name)) {
    if (value)
        qputenv(name_, *value);
    else
        qunsetenv(name_);
}

ScopedEnvironment::~ScopedEnvironment() {
    if (wasSet_)
        qputenv(name_, oldValue_);
    else
        qunsetenv(name_);
}

// dir_ is declared before both members, so it is created first and its path exists when they read
// it.
TemporaryHome::TemporaryHome()
    : home_("HOME", dir_.path().toUtf8()),
      config_("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/.config")).toUtf8()) {}

} // namespace testfiles
