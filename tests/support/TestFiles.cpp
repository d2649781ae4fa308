#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace testfiles {

QStringList entriesOf(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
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

TemporaryHome::TemporaryHome()
    : home_("HOME", dir_.path().toUtf8()),
      config_("XDG_CONFIG_HOME", (dir_.path() + QStringLiteral("/.config")).toUtf8()) {}

} // namespace testfiles
