#pragma once

// SIGINT and SIGTERM as a request to stop, taken between two pieces of work rather than in the
// middle of one, so that no half-done work is left behind. The handler only records the signal
// and wakes the event loop through a pipe; the program looks at received() where it can stop.

#include <functional>

class QObject;

namespace stopsignals {

// Handles SIGINT and SIGTERM from now on. A signal that is ignored (the program was started in
// the background, or under nohup) stays ignored.
void install();

// The signal that asked to stop since install(), or 0.
int received();

// The exit status of a program that `signal` stopped: 128 + its number (130, 143).
int exitStatus(int signal);

// Its name, "SIGINT" or "SIGTERM".
const char* nameOf(int signal);

// Calls `onStop` in the event loop once a stop signal has come; `context` owns the call.
void onStopInEventLoop(QObject* context, std::function<void()> onStop);

// Forgets a signal received and gives SIGINT and SIGTERM back their default handling.
void uninstall();

} // namespace stopsignals
