#pragma once

#include "app/SealSettings.h"

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// What the program remembers from one run to the next, kept in the user's config folder as
// <config>/inkan/inkan.conf ($XDG_CONFIG_HOME, ~/.config by default). Each setting has its
// key and a pair of accessors; a value is written to the file as soon as it is set. A file
// that cannot be read or written only means that nothing is remembered.
class UserSettings {
public:
    // The organisation and application names the file is filed under; start-up gives the
    // application the same ones.
    static const QString Organization;
    static const QString Application;

    // The user's settings file, located when the object is made.
    UserSettings();
    // The settings in `fileName`.
    explicit UserSettings(const QString& fileName);
    ~UserSettings();
    UserSettings(const UserSettings&) = delete;
    UserSettings& operator=(const UserSettings&) = delete;

    // The user's settings file: <config>/inkan/inkan.conf.
    static QString defaultFileName();
    QString fileName() const;

    // The format last chosen in the format list, as the list shows it; empty before the first.
    QString outputFormat() const;
    void setOutputFormat(const QString& format);

    // The folder of the name list the list command last read; empty before the first.
    QString listFolder() const;
    void setListFolder(const QString& folder);
    // The folder of the last document stamped; empty at first.
    QString documentFolder() const;
    void setDocumentFolder(const QString& folder);

    // The choices of 印影の設定; the standard ones before the first, and in place of any that the
    // file holds wrongly (a size that cannot be drawn, a text that is no colour, a kind, face,
    // rim or date style of no name, a top text or title too long or with control characters).
    // The date seal's day is not kept: it is today's at every start.
    SealSettings sealSettings() const;
    void setSealSettings(const SealSettings& settings);

private:
    QVariant value(const QString& key) const;
    void setValue(const QString& key, const QVariant& value);

    std::unique_ptr<QSettings> m_settings;
};
