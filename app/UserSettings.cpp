#include "app/UserSettings.h"

#include "output/OutputNames.h"

#include <QColor>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString FormatKey = QStringLiteral("window/format");
const QString ListFolderKey = QStringLiteral("list/folder");
const QString DocumentFolderKey = QStringLiteral("stamp/folder");
const QString SizedKey = QStringLiteral("seal/sized");
const QString MillimetresKey = QStringLiteral("seal/millimetres");
const QString DotsPerInchKey = QStringLiteral("seal/dpi");
const QString InkKey = QStringLiteral("seal/ink");
const QString KindKey = QStringLiteral("seal/kind");
const QString FaceKey = QStringLiteral("seal/face");
const QString RimKey = QStringLiteral("seal/rim");
const QString TopKey = QStringLiteral("seal/top");
const QString DateStyleKey = QStringLiteral("seal/dateStyle");
const QString TitleKey = QStringLiteral("seal/title");
const QString FillerKey = QStringLiteral("seal/filler");

// The longest text kept for a seal's top text or title: more than any seal holds.
constexpr qsizetype LongestText = 40;

// A text read back for a seal, or nothing when it is not one: too long, or holding a character
// the command line refuses in it (a control character, one that is invisible or reorders text).
QString sealText(const QVariant& value) {
    const QString text = value.toString();
    if (text.size() > LongestText || !output::refusedSealTextReason(text).isEmpty())
        return {};
    return text;
}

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

QString UserSettings::documentFolder() const {
    return value(DocumentFolderKey).toString();
}

void UserSettings::setDocumentFolder(const QString& folder) {
    setValue(DocumentFolderKey, folder);
}

SealSettings UserSettings::sealSettings() const {
    // Each value is checked as the command line checks its option (the size as a vector seal's,
    // since the settings serve every format); one it would refuse falls back to the standard.
    SealSettings settings;
    bool ok = false;
    const double millimetres = value(MillimetresKey).toDouble(&ok);
    if (ok && millimetresAllowed(millimetres, true))
        settings.millimetres = millimetres;
    const int dotsPerInch = value(DotsPerInchKey).toInt(&ok);
    if (ok && dotsPerInchAllowed(dotsPerInch))
        settings.dotsPerInch = dotsPerInch;
    settings.sized = value(SizedKey).toBool();
    // A size the picture cannot be drawn at, as --size with --dpi would be refused.
    if (!settings.sizeDrawable())
        settings = SealSettings();
    // An ink that cannot be read on white paper (the file edited by hand) gives red.
    if (const std::optional<QRgb> ink = inkNamed(value(InkKey).toString());
        ink && readableInk(*ink))
        settings.ink = *ink;
    // What the file holds wrongly is the default's.
    SealDesign& design = settings.design;
    design.kind = sealKindNamed(value(KindKey).toString()).value_or(SealKind::Mitome);
    design.face = typefaceNamed(value(FaceKey).toString());
    design.rim = rimWeightNamed(value(RimKey).toString());
    design.top = sealText(value(TopKey));
    design.dateStyle = dateStyleNamed(value(DateStyleKey).toString()).value_or(DateStyle::Western);
    design.title = sealText(value(TitleKey)).trimmed();
    design.filler = value(FillerKey).toString() != QLatin1String("false");
    return settings;
}

void UserSettings::setSealSettings(const SealSettings& settings) {
    setValue(SizedKey, settings.sized);
    setValue(MillimetresKey, settings.millimetres);
    setValue(DotsPerInchKey, settings.dotsPerInch);
    setValue(InkKey, QColor(settings.ink).name());
    const SealDesign& design = settings.design;
    setValue(KindKey, nameOf(design.kind));
    setValue(FaceKey, design.face ? nameOf(*design.face) : QString());
    setValue(RimKey, design.rim ? nameOf(*design.rim) : QString());
    setValue(TopKey, design.top);
    setValue(DateStyleKey, nameOf(design.dateStyle));
    setValue(TitleKey, design.title);
    setValue(FillerKey, design.filler ? QStringLiteral("true") : QStringLiteral("false"));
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
