#include "app/ArgumentText.h"
#include "app/CommandLine.h"
#include "app/FmCreateSign.h"
#include "app/Startup.h"
#include "app/UserSettings.h"
#include "platform/Fonts.h"
#include "platform/MemoryTuning.h"
#include "platform/QtDialogs.h"
#include "platform/QtTranslations.h"
#include "platform/StopSignals.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>

#include <unistd.h>

namespace {

bool displayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

// Whether this is the program in the build tree, which ./run.sh starts, rather than an
// installed copy.
bool runsFromBuildTree() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", error);
    if (error)
        return false;
    const std::filesystem::path build = std::filesystem::canonical(INKAN_BUILD_DIR, error);
    if (error)
        return false;
    return std::mismatch(build.begin(), build.end(), self.begin(), self.end()).first == build.end();
}

// The toolkit's own remarks (a missing runtime folder and the like) would mix with the
// command's reports; only its fatal errors get through, and the program's own log (the
// categories "inkan.*", off unless QT_LOGGING_RULES turns them on).
void keepToolkitQuiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool ours = context.category && std::strncmp(context.category, "inkan.", 6) == 0;
    if (ours || type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "inkan: %s\n", message.toLocal8Bit().constData());
}

// With arguments, the program draws and writes seals without a window: on the offscreen
// platform, so that no display is needed.
int runCommandLine(int argc, char** argv) {
    commandline::reserveStandardStreams();
    // A reader that goes away (inkan --list names.txt | head -1) makes the writes to standard
    // output fail, which the run reports while it writes the rest of the files, rather than end
    // the program halfway through the list.
    std::signal(SIGPIPE, SIG_IGN);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(decodeArgument(QByteArray(argv[i])));
    commandline::Streams streams;
    streams.progress = ::isatty(STDERR_FILENO) == 1;
    // The help, the version and a wrong command line are answered at once, before the window
    // system's plugin and the fonts are loaded.
    if (const std::optional<int> status = commandline::answerBeforeStart(arguments, streams))
        return *status;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(keepToolkitQuiet);
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    installQtTranslations(&application);
    installFontSubstitutions();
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
                   "Start it from a desktop session, or on a virtual display, e.g.:\n",
                   stderr);
        std::fputs(runsFromBuildTree() ? "  xvfb-run -a ./run.sh\n" : "  xvfb-run -a inkan\n",
                   stderr);
        std::fputs("To draw seals without a window, give names: inkan --help\n", stderr);
        return 1;
    }

    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(UserSettings::Organization);
    QCoreApplication::setApplicationName(UserSettings::Application);
    // Ties the window to its desktop entry (its name and icon in the task bar).
    QGuiApplication::setDesktopFileName(QStringLiteral("inkan"));
    installQtTranslations(&application);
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
