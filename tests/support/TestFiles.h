#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// Small file helpers for the tests.
namespace testfiles {

// Every entry of dir, hidden ones included, sorted; empty for a missing folder.
QStringList entriesOf(const QString& dir);

QByteArray contentsOf(const QString& path);

// The hidden folder in `dir` where the writers of this user keep their named temporary files
// while they run.
QString stagingFolderOf(const QString& dir);

// The files that a writer in the process `pid` has staged for `dir` and not yet committed, each
// as a path its bytes can be read from: those without a name as /proc/<pid>/fd/<n>, the named
// ones in the staging folder.
QStringList stagedFilesOf(qint64 pid, const QString& dir);

void writeBytes(const QString& path, const QByteArray& bytes);

// Sets an environment variable (or removes it, for no value) for the life of the object and
// restores it afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    bool wasSet_;
    QByteArray oldValue_;
};

// A home folder of its own for the life of the object: HOME points at a new temporary folder,
// and XDG_CONFIG_HOME at its .config, so the desktop folder is <home>/Desktop.
class TemporaryHome {
public:
    TemporaryHome();
    QString path() const { return dir_.path(); }
    QString desktop() const { return path() + QStringLiteral("/Desktop"); }
    QString outputFolder() const { return desktop() + QStringLiteral("/印鑑画像"); }

private:
    QTemporaryDir dir_;
    ScopedEnvironment home_;
    ScopedEnvironment config_;
};

} // namespace testfiles
