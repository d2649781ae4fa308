/*
 * Runs one worker thread that closes the descriptors queued by release(). The mutex guards the
 * queue and the ending flag, and the condition variable wakes the worker for either.
 */
#include "output/FileReleaser.h"

#include <system_error>

#include <unistd.h>

namespace output {

FileReleaser::~FileReleaser() {
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void FileReleaser::release(int fd) {
    if (fd < 0)
        return;
    {
        std::unique_lock lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                // No thread to be had: the descriptor is closed here, as it was before.
            }
        }
        // With a full queue or no thread, the descriptor is closed on the caller's thread.
        if (thread_.joinable() && waiting_.size() < capacity_) {
            waiting_.push_back(fd);
            lock.unlock();
            wake_.notify_one();
            return;
        }
    }
    ::close(fd);
}

void FileReleaser::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
        // Once ending is set, the worker still drains the queue and returns only when it is empty.
        if (waiting_.empty())
            return; // and ending
        const int fd = waiting_.front();
        waiting_.pop_front();
        // The lock is dropped during close so that a slow close does not block release().
        lock.unlock();
        ::close(fd);
        lock.lock();
    }
}

} // namespace output
