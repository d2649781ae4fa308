#pragma once

#include <QString>

#include <cerrno>
#include <cstring>

// The reason an errno value gives, as our messages show it: the common ones in Japanese, any
// other in the system's words with its number, so that no English phrase lands in the middle
// of a Japanese sentence unexplained.
inline QString systemReason(int error) {
    struct Reason {
        int error;
        const char16_t* text;
    };
    static constexpr Reason reasons[] = {
        {ENOENT, u"ファイルまたはフォルダーがありません"},
        {EACCES, u"アクセスが許可されていません"},
        {EPERM, u"この操作は許可されていません"},
        {EROFS, u"読み取り専用の場所のため書き込めません"},
        {ENOSPC, u"ディスクの空き容量が足りません"},
        {EDQUOT, u"ディスクの使用量の上限を超えています"},
        {EIO, u"ディスクの読み書きでエラーが起きました"},
        {ENAMETOOLONG, u"ファイル名が長すぎます"},
        {EISDIR, u"ファイルではなくフォルダーです"},
        {ENOTDIR, u"パスの途中にフォルダーではないものがあります"},
        {EEXIST, u"同じ名前のファイルかフォルダーがすでにあります"},
        {EMFILE, u"開いているファイルが多すぎます"},
        {EBADF, u"閉じられているか、この向きには使えない出力先です"},
    };
    for (const Reason& reason : reasons) {
        if (reason.error == error)
            return QString::fromUtf16(reason.text);
    }
    return QStringLiteral("%1 (エラー番号 %2)")
        .arg(QString::fromLocal8Bit(std::strerror(error)))
        .arg(error);
}
