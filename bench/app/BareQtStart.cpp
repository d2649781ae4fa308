// The yardstick of the program's start: a bare QGuiApplication on the offscreen platform, made
// and destroyed, as the command line makes one before it draws a seal.
#include <QGuiApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    return 0;
}
