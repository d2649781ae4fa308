#include "platform/JapaneseFileDates.h"

#include <QDateTime>
#include <QFileSystemModel>
#include <QLocale>

namespace {

// The column of the dialog's model that holds the time a file was last changed.
constexpr int ModifiedColumn = 3;

} // namespace

QString JapaneseFileDates::shownTime(const QDateTime& time) {
    return QLocale(QLocale::Japanese, QLocale::Japan).toString(time, QLocale::ShortFormat);
}

QVariant JapaneseFileDates::data(const QModelIndex& index, int role) const {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (files && role == Qt::DisplayRole && index.column() == ModifiedColumn)
        return shownTime(files->lastModified(mapToSource(index)));
    return QIdentityProxyModel::data(index, role);
}
