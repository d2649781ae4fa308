#include "app/FmCreateSign.h"
#include "app/Startup.h"
#include "platform/Fonts.h"
#include "platform/QtDialogs.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool displayAvailable() {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv) {
    if (!displayAvailable()) {
        std::fputs("inkan is a desktop program and needs a display, but none is set "
                   "(DISPLAY is empty).\n"
                   "Start it from a desktop session, or on a virtual display, e.g.:\n"
                   "  xvfb-run -a ./run.sh\n",
                   stderr);
        return 1;
    }

    // The program reads no arguments of its own: only the program's name is
    // handed to Qt.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication application(qtArgc, argv);
    installFontSubstitutions();

    QtDialogs dialogs;
    const auto mainWindow = createWindows(dialogs);
    dialogs.setParent(mainWindow.get());
    mainWindow->show();
    return application.exec();
}
