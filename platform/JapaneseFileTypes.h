#pragma once

#include <QFileIconProvider>

// The icons and type names the file dialog shows, with the type of a folder in Japanese, which
// Qt's own texts leave in English ("Folder"). Files keep their type from the MIME database.
class JapaneseFileTypes : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override;
};
