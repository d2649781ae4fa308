/*
 * Names folders フォルダー and leaves every other type to Qt's provider.
 */
#include "platform/JapaneseFileTypes.h"

#include <QFileInfo>

QString JapaneseFileTypes::type(const QFileInfo& info) const {
    if (info.isDir())
        return QStringLiteral("フォルダー");
    return QFileIconProvider::type(info);
}
