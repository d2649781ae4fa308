// Seal files written into folders that already hold many: what one save costs (the window's
// 画像保存, one `inkan NAME`), and what 20,000 names of a list cost in time and in the disk's
// writes, new files or replacing those of an earlier run, into folders of 0, 200,000 or
// 1,000,000 files.
//
// The folders are made under the working directory, or under INKAN_BENCH_FOLDER when it is set,
// and removed at the end; filling a folder of a million files takes a minute or two. The disk's
// writes are read from the block device the folder is on (/sys/dev/block/MAJOR:MINOR/stat), so
// whatever else writes to that device meanwhile is counted too: for figures that mean something,
// give the benchmark a file system of its own, e.g. as root
//
//   truncate -s 8G /var/tmp/bench.img && mkfs.ext4 -q -O ^has_journal /var/tmp/bench.img
//   mount -o loop,discard /var/tmp/bench.img /mnt/bench
//   INKAN_BENCH_FOLDER=/mnt/bench bench_folder_writes --benchmark_filter=Names
//
// Counters: writes_per_file, the device's completed write requests per file written; KiB_per_file,
// what they carried; both taken from the first file to the last one on disk.

#include "batch/NameList.h"
#include "batch/SealFileBatch.h"
#include "output/ImageFormat.h"
#include "output/SealFile.h"
#include "seal/SealRenderer.h"
#include "seal/SealStyle.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The seal of 山田 as the program writes it, a PNG file of about 3 KiB.
const QByteArray& sealBytes() {
    static const QByteArray bytes = [] {
        SealRenderer renderer;
        return output::drawSealFile(renderer, QStringLiteral("山田"), output::ImageFormat::Png,
                                    SealStyle());
    }();
    return bytes;
}

QString benchRoot() {
    const QByteArray chosen = qgetenv("INKAN_BENCH_FOLDER");
    return chosen.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(chosen);
}

// A folder holding `count` empty files named as seals are, made once per process.
QString folderOf(int count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    auto& folder = folders[count];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>(benchRoot() + QStringLiteral("/folder-XXXXXX"));
        if (!folder->isValid())
            throw std::runtime_error("cannot make a folder under " + benchRoot().toStdString());
        for (int i = 0; i < count; ++i) {
            const QByteArray path = QFile::encodeName(
                folder->path() +
                QStringLiteral("/印鑑_既存%1.png").arg(i, 7, 10, QLatin1Char('0')));
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (fd < 0)
                throw std::runtime_error("cannot fill " + folder->path().toStdString());
            ::close(fd);
        }
        const int fd = ::open(QFile::encodeName(folder->path()).constData(), O_RDONLY);
        ::syncfs(fd);
        ::close(fd);
    }
    return folder->path();
}

// The write requests the device under `dir` has completed, and the sectors they wrote.
struct DeviceWrites {
    double requests = 0;
    double sectors = 0;
};

DeviceWrites deviceWrites(const QString& dir) {
    struct stat status {};
    if (::stat(QFile::encodeName(dir).constData(), &status) != 0)
        return {};
    QFile stat(QStringLiteral("/sys/dev/block/%1:%2/stat")
                   .arg(major(status.st_dev))
                   .arg(minor(status.st_dev)));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    if (fields.size() < 7)
        return {};
    return {fields[4].toDouble(), fields[6].toDouble()};
}

void flushFileSystem(const QString& dir) {
    const int fd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY);
    ::syncfs(fd);
    ::close(fd);
}

// One seal saved as the window saves it, a new file each time, into a folder of range(0) files.
void BM_SaveOneSeal(benchmark::State& state) {
    const QString dir = folderOf(static_cast<int>(state.range(0)));
    const QByteArray& bytes = sealBytes();
    int saved = 0;
    for (auto _ : state) {
        const QString name = QStringLiteral("新%1").arg(saved++);
        output::saveSealFile(bytes, dir, name, output::ImageFormat::Png, SealKind::Mitome);
        state.PauseTiming();
        QFile::remove(dir + QStringLiteral("/印鑑_") + name + QStringLiteral(".png"));
        state.ResumeTiming();
    }
}

constexpr int listNames = 20000;

// The seals of a list of `listNames` names written as a run writes them, in groups.
void writeList(const QString& dir, const QByteArray& bytes) {
    batch::SealFileBatch files(dir, output::ImageFormat::Png);
    for (int i = 0; i < listNames; ++i)
        files.add({i + 1, QStringLiteral("名前%1").arg(i)}, bytes);
    files.finish();
}

void removeList(const QString& dir) {
    for (int i = 0; i < listNames; ++i)
        QFile::remove(dir + QStringLiteral("/印鑑_名前%1.png").arg(i));
    flushFileSystem(dir);
}

// The list written into a folder of range(0) files, its files new (`replacing` false) or
// replacing those of an earlier run; they are removed again after each run.
void writeListInto(benchmark::State& state, bool replacing) {
    const QString dir = folderOf(static_cast<int>(state.range(0)));
    const QByteArray& bytes = sealBytes();
    DeviceWrites total;
    for (auto _ : state) {
        state.PauseTiming();
        if (replacing)
            writeList(dir, bytes);
        flushFileSystem(dir);
        const DeviceWrites before = deviceWrites(dir);
        state.ResumeTiming();
        writeList(dir, bytes);
        state.PauseTiming();
        flushFileSystem(dir);
        const DeviceWrites after = deviceWrites(dir);
        total.requests += after.requests - before.requests;
        total.sectors += after.sectors - before.sectors;
        removeList(dir);
        state.ResumeTiming();
    }
    const double files = double(listNames) * double(state.iterations());
    state.counters["writes_per_file"] = total.requests / files;
    state.counters["KiB_per_file"] = total.sectors * 512 / 1024 / files;
    state.SetItemsProcessed(static_cast<int64_t>(files));
}

void BM_TwentyThousandNames(benchmark::State& state) {
    writeListInto(state, false);
}

// Replacing files frees the old ones' blocks, which a disk mounted with `discard` also trims.
void BM_TwentyThousandReplacements(benchmark::State& state) {
    writeListInto(state, true);
}

} // namespace

BENCHMARK(BM_SaveOneSeal)->Arg(0)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyThousandNames)
    ->Arg(0)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwentyThousandReplacements)
    ->Arg(0)
    ->Arg(1000000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
