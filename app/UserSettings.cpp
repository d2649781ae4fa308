#include "app/UserSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {

const QString FormatKey = QStringLiteral("window/format");
const QString ListFolderKey = QStringLiteral("list/folder");

} // namespace

const QString UserSettings::Organization = QStringLiteral("inkan");
const QString UserSettings::Application = QStringLiteral("inkan");

UserSettings::UserSettings() : UserSettings(defaultFileName()) {}

UserSettings::UserSettings(const QString& fileName)
    : m_settings(std::make_unique<QSettings>(fileName, QSettings::IniFormat)) {}

UserSettings::~UserSettings() = default;

QString UserSettings::defaultFileName() {
    // Located anew each time rather than through QSettings' own user scope, which fixes the
    // folder for the life of the process.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QLatin1Char('/') + Organization + QLatin1Char('/') + Application +
           QStringLiteral(".conf");
}

QString UserSettings::fileName() const {
    return m_settings->fileName();
}

QString UserSettings::outputFormat() const {
    return value(FormatKey).toString();
}

void UserSettings::setOutputFormat(const QString& format) {
    setValue(FormatKey, format);
}

QString UserSettings::listFolder() const {
    return value(ListFolderKey).toString();
}

void UserSettings::setListFolder(const QString& folder) {
    setValue(ListFolderKey, folder);
}

QVariant UserSettings::value(const QString& key) const {
    return m_settings->value(key);
}

void UserSettings::setValue(const QString& key, const QVariant& value) {
    if (m_settings->value(key) == value)
        return;
    m_settings->setValue(key, value);
    m_settings->sync();
}
