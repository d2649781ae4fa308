#pragma once

#include <QString>

#include <functional>

class Dialogs;

// The text of the default error box: a full stop is added unless the text
// already ends in a character whose code is not above that of '.'.
QString withFullStop(const QString& text);

// Runs one command. An error that escapes it is shown in the default error
// box and goes no further, so no exception ever reaches Qt's event loop.
void runCommand(Dialogs& dialogs, const std::function<void()>& command);
