#include "app/ArgumentText.h"
#include "app/CommandLine.h"
#include "app/FmCreateSign.h"
#include "app/Startup.h"
#include "platform/Fonts.h"
#include "platform/MemoryTuning.h"
#include "platform/QtDialogs.h"
#include "platform/StopSignals.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

namespace {

bool displayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// The toolkit's own remarks (a missing runtime folder and the like) would mix with the
// command's reports; only its fatal errors get through.
void keepToolkitQuiet(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "inkan: %s\n", message.toLocal8Bit().constData());
}

// With arguments, the program draws and writes seals without a window: on the offscreen
// platform, so that no display is needed.
int runCommandLine(int argc, char** argv) {
    commandline::reserveStandardStreams();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepToolkitQuiet);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    installFontSubstitutions();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(decodeArgument(QByteArray(argv[i])));
    commandline::Streams streams;
    streams.progress = ::isatty(STDERR_FILENO) == 1;
    return commandline::run(arguments, streams);
}

} // namespace

int main(int argc, char** argv) {
    keepSealBuffers();
    if (argc > 1)
        return runCommandLine(argc, argv);

    if (!displayAvailable()) {
        std::fputs("inkan is a desktop program and needs a display, but none is set "
                   "(DISPLAY is empty).\n"
                   "Start it from a desktop session, or on a virtual display, e.g.:\n"
                   "  xvfb-run -a ./run.sh\n"
                   "To draw seals without a window, give names: inkan --help\n",
                   stderr);
        return 1;
    }

    QApplication application(argc, argv);
    // Ties the window to its desktop entry (its name and icon in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("inkan"));
    installFontSubstitutions();

    QtDialogs dialogs;
    const auto mainWindow = createWindows(dialogs);
    dialogs.setParent(mainWindow.get());
    // Ctrl-C or SIGTERM (a session that ends): a batch under way stops after its current name
    // and leaves no half-written file; then the program ends.
    stopsignals::install();
    stopsignals::onStopInEventLoop(mainWindow.get(), [window = mainWindow.get()] {
        window->close();
        if (!window->isRunningBatch())
            QCoreApplication::exit();
    });
    mainWindow->show();
    const int status = application.exec();
    return stopsignals::received() ? stopsignals::exitStatus(stopsignals::received()) : status;
}
