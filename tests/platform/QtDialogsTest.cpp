/*
 * Checks the boxes makeMessageBox builds: the title and icon for each BoxKind, a single OK button,
 * and text shown as plain text with CRLF turned into LF. Details go into the informative text,
 * shown below the main text. The labels are found by the object names Qt gives its message-box
 * labels.
 */
#include "platform/QtDialogs.h"
#include "platform/AppTitle.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

struct BoxCase {
    BoxKind kind;
    const char* title; // empty: the application's title
    QMessageBox::Icon icon;
};

class MessageBox : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBox, HasItsTitleIconAndOneOkButton) {
    const auto box = makeMessageBox(GetParam().kind, QStringLiteral("本文"));
    // An empty title means the application's title, which for this test program is
    // "test_platform".
    const QString title =
        *GetParam().title ? QString::fromUtf8(GetParam().title) : QStringLiteral("test_platform");
    EXPECT_EQ(box->windowTitle(), title);
    EXPECT_EQ(box->icon(), GetParam().icon);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    // Counting buttons also catches an extra custom button, which standardButtons would not
    // report.
    EXPECT_EQ(box->buttons().size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, MessageBox,
    testing::Values(BoxCase{BoxKind::Error, "エラー", QMessageBox::Critical},
                    BoxCase{BoxKind::Information, "情報", QMessageBox::Information},
                    BoxCase{BoxKind::Plain, "", QMessageBox::NoIcon},
                    BoxCase{BoxKind::DefaultError, "", QMessageBox::Critical}));

TEST(MessageBoxText, ShowsMarkupAsItStandsAndBreaksLinesAtCrLf) {
    const auto box = makeMessageBox(BoxKind::DefaultError,
                                    QStringLiteral("ファイル /d/印鑑_<b>a&lt;b</b>.jpg\r\n2行目"));
    // "&lt;" must come out unchanged and the tags must stay as text. Only \r\n is altered,
    // becoming \n.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), QStringLiteral("ファイル /d/印鑑_<b>a&lt;b</b>.jpg\n2行目"));
    // The label's own format is checked as well as the box's.
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

TEST(MessageBoxText, ShowsDetailsUnderTheTextWithoutAnotherButton) {
    const auto box = makeMessageBox(BoxKind::Plain, QStringLiteral("本文:"), nullptr,
                                    QStringLiteral("3 行目 <b>\r\n2行目"));
    EXPECT_EQ(box->text(), QStringLiteral("本文:"));
    EXPECT_EQ(box->informativeText(), QStringLiteral("3 行目 <b>\n2行目"));
    // Informative text adds no button, unlike detailed text, which gives a QMessageBox a details
    // button.
    EXPECT_EQ(box->buttons().size(), 1);
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
}

} // namespace
