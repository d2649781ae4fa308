// Draws the program's icon for the desktop's icon theme at build time:
//   inkan_icons DIR SIZE...
// writes DIR/<size>x<size>/apps/inkan.png for each size.
#include "app/Artwork.h"
#include "platform/Fonts.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    // Drawing needs fonts but no screen. A build may offer no runtime folder either; Qt then
    // warns about it, so the tool brings a private one of its own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeFolder.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
    QGuiApplication application(argc, argv);
    installFontSubstitutions();

    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() < 3) {
        std::fputs("usage: inkan_icons DIR SIZE...\n", stderr);
        return 2;
    }
    std::vector<int> sizes;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        bool ok = false;
        const int size = arguments[i].toInt(&ok);
        if (!ok || size < 1 || size > 1024) {
            std::fprintf(stderr, "inkan_icons: not an icon size: %s\n", qPrintable(arguments[i]));
            return 2;
        }
        sizes.push_back(size);
    }

    for (const int size : sizes) {
        const QString folder = arguments[1] + QStringLiteral("/%1x%1/apps").arg(size);
        const QString path = folder + QStringLiteral("/inkan.png");
        if (!QDir().mkpath(folder) || !Artwork::iconPicture(size).save(path, "PNG")) {
            std::fprintf(stderr, "inkan_icons: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
