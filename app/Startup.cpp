#include "app/Startup.h"

#include "app/FmCreateSign.h"
#include "app/FmSplash.h"
#include "platform/Fonts.h"
#include "platform/QtTranslations.h"

#include <QApplication>
#include <QObject>

std::unique_ptr<TFm_CreateSign> createWindows(Dialogs& dialogs) {
    // Every window, ours and the toolkit's, in the main window's face rather than the locale's
    // default (under ja_JP a fixed-width Gothic).
    QApplication::setFont(windowsFont());
    // The windows speak Japanese whatever the locale, Qt's widgets and dialogs too.
    useJapaneseFormats();
    auto mainWindow = std::make_unique<TFm_CreateSign>(dialogs);
    Fm_CreateSign = mainWindow.get();
    Fm_Splash = new TFm_Splash(mainWindow.get());
    Fm_Splash->hide();
    QObject::connect(mainWindow.get(), &QObject::destroyed, [] {
        Fm_CreateSign = nullptr;
        Fm_Splash = nullptr;
    });
    return mainWindow;
}
