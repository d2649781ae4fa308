// GoogleTest entry point for tests that need a Qt application object; the
// tests run on Qt's offscreen platform unless another one is set.
#include "platform/Fonts.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", "/tmp");
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    installFontSubstitutions();
    return RUN_ALL_TESTS();
}
