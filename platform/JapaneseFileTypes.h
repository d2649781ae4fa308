#pragma once

#include <QFileIconProvider>
#include <QObject>

// The icons and type names the file dialog shows, with the type of a folder in Japanese, which
// Qt's own texts leave in English ("Folder"). Files keep their type from the MIME database. The
// dialog does not own its icon provider: made a child of the dialog, this one goes with it,
// after the dialog's model, which was made before it.
class JapaneseFileTypes : public QObject, public QFileIconProvider {
public:
    explicit JapaneseFileTypes(QObject* dialog) : QObject(dialog) {}

    QString type(const QFileInfo& info) const override;
};
