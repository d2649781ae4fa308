#pragma once

// 文書に押印 as the tests open it: on documents of empty A4 pages written into a folder of the
// test's own, with the dialogs recorded and the keys pressed where the keyboard is.
#include "app/FmStampDocument.h"
#include "app/StampPageView.h"
#include "seal/SealRenderer.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/RecordingDialogs.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// The seal of `name` in red, `millimetres` high.
inline document::SealLook sealOf(const QString& name, double millimetres = 12) {
    SealRenderer renderer;
    return {renderer.drawing(name), SealStyle::Red, millimetres, name};
}

struct DocumentWindowTest : testing::Test {
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    std::unique_ptr<TFm_StampDocument> window;

    QString path(const QString& name) { return dir.filePath(name); }

    // A document of `pages` empty pages as `name` in the test's folder.
    QString writeDocument(const QString& name, int pages = 1) {
        const QString doc = path(name);
        testfiles::writeBytes(
            doc, pdffixtures::document(std::vector<pdffixtures::Page>(std::size_t(pages)),
                                       pdffixtures::Xref::Table));
        return doc;
    }

    // The window on `docs` with 山田's seal, shown and active.
    void open(const QStringList& docs) {
        window = std::make_unique<TFm_StampDocument>(dialogs, docs, sealOf(QStringLiteral("山田")));
        window->resize(760, 860);
        window->show();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
    }

    StampPageView& view() { return *window->view(); }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
};
