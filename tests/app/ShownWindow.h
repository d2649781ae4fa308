#pragma once

#include "app/FmCreateSign.h"
#include "app/Startup.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The main window shown and active, with boxes recorded, in a home and a config folder of its
// own, and a folder for name lists.
struct ShownWindow : testing::Test {
    testfiles::TemporaryHome home;
    QTemporaryDir lists;
    RecordingDialogs dialogs;
    std::unique_ptr<TFm_CreateSign> owner = createWindows(dialogs);
    TFm_CreateSign& form = *owner;

    ShownWindow() {
        form.setProgressRefreshInterval(std::chrono::milliseconds(0));
        form.show();
        QApplication::setActiveWindow(&form);
        (void)QTest::qWaitForWindowActive(&form);
    }

    // Writes a name list into `folder` (made when missing) under the lists' folder.
    QString listFile(const QByteArray& bytes, const QString& folder = QStringLiteral("lists"),
                     const QString& name = QStringLiteral("list.txt")) {
        const QString dir = lists.filePath(folder);
        QDir().mkpath(dir);
        const QString path = dir + QLatin1Char('/') + name;
        testfiles::writeBytes(path, bytes);
        return path;
    }

    // Drags the file at `path` over `target` and drops it there, as a file manager would, then
    // lets what the drop starts run; true when the drop was taken.
    static bool dropFile(QWidget* target, const QString& path) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
        QDragEnterEvent enter(QPoint(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(10, 10), actions, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QApplication::processEvents();
        return drop.isAccepted();
    }

    // The entries of one kind that the dialogs recorded.
    std::vector<RecordingDialogs::Entry> recorded(RecordingDialogs::Kind kind) const {
        std::vector<RecordingDialogs::Entry> found;
        for (const auto& entry : dialogs.entries()) {
            if (entry.kind == kind)
                found.push_back(entry);
        }
        return found;
    }
};
