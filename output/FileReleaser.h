#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace output {

// Closes file descriptors on a thread of its own. A descriptor held on a replaced file keeps the
// file's blocks until it is closed: closing it here frees them (and, on a disk mounted with
// `discard`, trims them) off the thread that writes, rather than inside the rename that replaces
// the file.
//
// At most `capacity` descriptors wait; release() closes one at once when that many do, so that a
// writer never holds more descriptors than that however slowly they are freed. The thread is
// started with the first descriptor; the destructor waits until every descriptor is closed.
class FileReleaser {
public:
    explicit FileReleaser(std::size_t capacity = 64) : capacity_(capacity) {}
    ~FileReleaser();
    FileReleaser(const FileReleaser&) = delete;
    FileReleaser& operator=(const FileReleaser&) = delete;

    // Takes the descriptor over and closes it, soon.
    void release(int fd);

private:
    void run();

    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<int> waiting_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace output
