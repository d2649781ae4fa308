#pragma once

#include <memory>

class Dialogs;
class TFm_CreateSign;

// Makes the windows' face the application's font and Japanese the locale of Qt's widgets, creates
// the main window and the hidden progress window, and fills the global references Fm_CreateSign
// and Fm_Splash. The returned window owns the progress window; destroying it empties both
// references.
std::unique_ptr<TFm_CreateSign> createWindows(Dialogs& dialogs);
