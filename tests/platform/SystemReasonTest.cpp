// The system's reasons in our messages: Japanese for the common errno values, the system's
// own words with the number for the rest.
#include "platform/SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// Each listed errno must give exactly this text. The trace shows the system's own wording for a
// failing number.
TEST(SystemReason, TheCommonErrorsReadInJapanese) {
    struct ReasonCase {
        int error;
        const char* text;
    };
    for (const ReasonCase& c : {
             ReasonCase{ENOENT, "ファイルまたはフォルダーがありません"},
             ReasonCase{EACCES, "アクセスが許可されていません"},
             ReasonCase{EROFS, "読み取り専用の場所のため書き込めません"},
             ReasonCase{ENOSPC, "ディスクの空き容量が足りません"},
             ReasonCase{EDQUOT, "ディスクの使用量の上限を超えています"},
             ReasonCase{EIO, "ディスクの読み書きでエラーが起きました"},
             ReasonCase{ENAMETOOLONG, "ファイル名が長すぎます"},
             ReasonCase{EISDIR, "ファイルではなくフォルダーです"},
             ReasonCase{ENOTDIR, "パスの途中にフォルダーではないものがあります"},
             ReasonCase{EEXIST, "同じ名前のファイルかフォルダーがすでにあります"},
             ReasonCase{EMFILE, "開いているファイルが多すぎます"},
         }) {
        SCOPED_TRACE(std::strerror(c.error));
        EXPECT_EQ(systemReason(c.error), QString::fromUtf8(c.text));
    }
}

TEST(SystemReason, AnyOtherErrorGivesTheSystemsTextAndItsNumber) {
    // ETXTBSY, ELOOP and EXDEV have no Japanese text here, and 12345 is beyond the listed values.
    // Each must still get strerror's text followed by its number.
    for (const int error : {ETXTBSY, ELOOP, EXDEV, 12345}) {
        SCOPED_TRACE(error);
        const QString reason = systemReason(error);
        // strerror returns bytes in the local encoding, so they are decoded with fromLocal8Bit
        // before comparing. The reason must start with that text and end with "(エラー番号 N)".
        EXPECT_TRUE(reason.startsWith(QString::fromLocal8Bit(std::strerror(error))))
            << reason.toStdString();
        EXPECT_TRUE(reason.endsWith(QStringLiteral("(エラー番号 %1)").arg(error)))
            << reason.toStdString();
    }
}

} // namespace
