#include "platform/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace stopsignals {

namespace {

constexpr int handled[] = {SIGINT, SIGTERM};

volatile std::sig_atomic_t lastSignal = 0;
// The pipe that wakes the event loop: the handler writes a byte, the notifier reads it.
int wakeRead = -1;
int wakeWrite = -1;

// Only what is safe in a signal handler: a flag and a write(2).
void handle(int signal) {
    lastSignal = signal;
    if (wakeWrite >= 0) {
        const int saved = errno;
        const char byte = 0;
        [[maybe_unused]] const ssize_t written = ::write(wakeWrite, &byte, 1);
        errno = saved;
    }
}

} // namespace

void install() {
    if (wakeRead < 0) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = fds[0];
            wakeWrite = fds[1];
        }
    }
    for (const int signal : handled) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = handle;
        sigemptyset(&action.sa_mask);
        // Reads and writes under way go on; the work stops where it looks at received().
        action.sa_flags = SA_RESTART;
        ::sigaction(signal, &action, nullptr);
    }
}

int received() {
    return lastSignal;
}

int exitStatus(int signal) {
    return 128 + signal;
}

const char* nameOf(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "signal";
}

void onStopInEventLoop(QObject* context, std::function<void()> onStop) {
    if (wakeRead < 0)
        return;
    auto* notifier = new QSocketNotifier(wakeRead, QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [onStop = std::move(onStop)] {
        char bytes[16];
        while (::read(wakeRead, bytes, sizeof bytes) > 0) {
        }
        onStop();
    });
}

void uninstall() {
    for (const int signal : handled) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) == 0 && current.sa_handler == handle)
            std::signal(signal, SIG_DFL);
    }
    lastSignal = 0;
}

} // namespace stopsignals
