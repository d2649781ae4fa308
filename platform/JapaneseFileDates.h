#pragma once

#include <QIdentityProxyModel>

// The file dialog's list as the dialog's own model gives it, but for the times files were last
// changed, which that model writes in the system's locale ("17 Dec 2026 09:30" under C.UTF-8):
// here they are written as Japanese users read them (2026/12/17 9:30), whatever the locale.
class JapaneseFileDates : public QIdentityProxyModel {
public:
    explicit JapaneseFileDates(QObject* parent = nullptr) : QIdentityProxyModel(parent) {}

    QVariant data(const QModelIndex& index, int role) const override;

    // How a time is written in the list.
    static QString shownTime(const QDateTime& time);
};
