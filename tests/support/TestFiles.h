#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Small file helpers for the tests.
namespace testfiles {

// Every entry of dir, hidden ones included, sorted; empty for a missing folder.
QStringList entriesOf(const QString& dir);

QByteArray contentsOf(const QString& path);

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

} // namespace testfiles
