#include "batch/ListFile.h"

#include "batch/CheckCCode.h"
#include "batch/ReadError.h"
#include "platform/PosixFile.h"
#include "platform/SystemReason.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace CheckCCode {

namespace {

// What a file that is not a regular one is, for the user.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("フォルダー");
    if (S_ISFIFO(mode))
        return QStringLiteral("名前付きパイプ (FIFO)");
    if (S_ISCHR(mode))
        return QStringLiteral("キャラクターデバイス");
    if (S_ISBLK(mode))
        return QStringLiteral("ブロックデバイス");
    if (S_ISSOCK(mode))
        return QStringLiteral("ソケット");
    return QStringLiteral("特殊なファイル");
}

} // namespace

QByteArray readListFile(const QString& fileName, const ReadFunction& read) {
    const auto cannotRead = [&fileName](const QString& reason) {
        fail(QStringLiteral("ファイル %1 を読み込めません: %2").arg(fileName, reason));
    };
    const QByteArray path = QFile::encodeName(fileName);
    // Without O_NONBLOCK, opening a pipe that nobody writes to would wait for ever.
    const FileDescriptor file(
        ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid())
        fail(QStringLiteral("ファイル %1 を開けません: %2").arg(fileName, systemReason(errno)));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        cannotRead(systemReason(errno));
    if (!S_ISREG(status.st_mode))
        cannotRead(QStringLiteral("通常のファイルではなく、%1です").arg(kindOf(status.st_mode)));
    const auto tooLarge = [&](qint64 size) {
        cannotRead(QStringLiteral("サイズ %1 バイトが上限の %2 バイトを超えています")
                       .arg(size)
                       .arg(MaxListSize));
    };
    if (status.st_size > MaxListSize)
        tooLarge(status.st_size);

    // A file that another program is writing or cutting ends in the middle of a name: the list is
    // read only when its end is where its size said. One byte more than the size shows a file
    // that grew.
    const auto size = static_cast<qsizetype>(status.st_size);
    QByteArray bytes(size + 1, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        auto* next = bytes.data() + filled;
        const auto wanted = static_cast<size_t>(bytes.size() - filled);
        const ssize_t got =
            read ? read(file.get(), next, wanted) : ::read(file.get(), next, wanted);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            cannotRead(systemReason(errno));
        filled += got;
    }
    if (filled != size)
        cannotRead(QStringLiteral("読み込み中にファイルが変わりました (%1 バイトのはずが%2)")
                       .arg(size)
                       .arg(filled > size
                                ? QStringLiteral("それより長くなっています")
                                : QStringLiteral(" %1 バイトで終わっています").arg(filled)));
    bytes.resize(size);
    return bytes;
}

} // namespace CheckCCode
