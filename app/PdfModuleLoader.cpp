#include "app/PdfModuleLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <filesystem>

#include <dlfcn.h>

namespace pdfmodule {

namespace {

const Commands* linkedCommands = nullptr;
const Commands* loadedCommands = nullptr;

QString programFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        return QString();
    return QFile::decodeName(self.parent_path().c_str());
}

// The library at `path`, its table checked; nothing, with `why` set, when it is not usable.
const Commands* load(const QString& path, QString& why) {
    // Every symbol resolved now, so that a library that lacks one fails here rather than in the
    // middle of a command; its own symbols kept to itself.
    void* handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = ::dlerror();
        why = reason ? QString::fromLocal8Bit(reason) : QStringLiteral("読み込めません");
        return nullptr;
    }
    // The library stays loaded for the rest of the run, whatever it holds: the windows it made
    // and the objects it registered with the toolkit may outlive any one command.
    const auto entry = reinterpret_cast<EntryPoint>(::dlsym(handle, EntryPointName));
    const Commands* table = entry ? entry() : nullptr;
    if (!table) {
        why =
            QStringLiteral("%1: 入口 %2 がありません").arg(path, QLatin1StringView(EntryPointName));
        return nullptr;
    }
    if (table->size != sizeof(Commands) || !table->version ||
        std::strcmp(table->version, INKAN_VERSION) != 0) {
        why = QStringLiteral("%1: このプログラム (%2) とは別の版の部品です")
                  .arg(path, QStringLiteral(INKAN_VERSION));
        return nullptr;
    }
    return table;
}

} // namespace

QStringList libraryPaths() {
    const QString folder = programFolder();
    if (folder.isEmpty())
        return {};
    const QString name = QStringLiteral(INKAN_PDF_LIBRARY);
    return {QDir::cleanPath(folder + QStringLiteral("/" INKAN_PDF_INSTALLED_FOLDER "/") + name),
            folder + QLatin1Char('/') + name};
}

const Commands* commands(QString& error) {
    if (linkedCommands)
        return linkedCommands;
    if (loadedCommands)
        return loadedCommands;
    const QStringList paths = libraryPaths();
    QStringList reasons;
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path))
            continue;
        QString why;
        if ((loadedCommands = load(path, why)))
            return loadedCommands;
        reasons.push_back(why);
    }
    if (reasons.isEmpty())
        reasons.push_back(
            QStringLiteral("%1 が見つかりません (探した場所: %2)")
                .arg(QStringLiteral(INKAN_PDF_LIBRARY), paths.join(QStringLiteral(", "))));
    error = QStringLiteral("PDF を扱う部品を読み込めないため、PDF の押印も検証もできません。"
                           "インストールをやり直してください。\n") +
            reasons.join(QLatin1Char('\n'));
    return nullptr;
}

void useLinked(const Commands* linked) {
    linkedCommands = linked;
}

} // namespace pdfmodule
