#include "app/UserSettings.h"

#include <QColor>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString FormatKey = QStringLiteral("window/format");
const QString ListFolderKey = QStringLiteral("list/folder");
const QString SizedKey = QStringLiteral("seal/sized");
const QString MillimetresKey = QStringLiteral("seal/millimetres");
const QString DotsPerInchKey = QStringLiteral("seal/dpi");
const QString InkKey = QStringLiteral("seal/ink");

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

SealSettings UserSettings::sealSettings() const {
    SealSettings settings;
    bool ok = false;
    const double millimetres = value(MillimetresKey).toDouble(&ok);
    if (ok && millimetres > 0)
        settings.millimetres = millimetres;
    const int dotsPerInch = value(DotsPerInchKey).toInt(&ok);
    if (ok && dotsPerInch > 0)
        settings.dotsPerInch = dotsPerInch;
    settings.sized = value(SizedKey).toBool();
    if (!settings.sizeDrawable()) {
        settings = SealSettings();
    }
    // An ink that cannot be read on white paper (the file edited by hand) gives red.
    if (const std::optional<QRgb> ink = inkNamed(value(InkKey).toString());
        ink && readableInk(*ink))
        settings.ink = *ink;
    return settings;
}

void UserSettings::setSealSettings(const SealSettings& settings) {
    setValue(SizedKey, settings.sized);
    setValue(MillimetresKey, settings.millimetres);
    setValue(DotsPerInchKey, settings.dotsPerInch);
    setValue(InkKey, QColor(settings.ink).name());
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
