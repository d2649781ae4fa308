#pragma once

#include "batch/NameList.h"

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace batch {

// What one worker does with a name: draws its seal and returns the bytes of its file.
using SealJob = std::function<QByteArray(const QString& name)>;
// Makes the job of one worker. It is called on that worker's thread, once, so that every
// worker draws with things of its own (a renderer with its faces and caches) that no other
// thread touches; the job is destroyed on the same thread.
using SealJobFactory = std::function<SealJob()>;
// Gives the next name of a list, and false after the last.
using NameSource = std::function<bool(NameLine& line)>;

// One name's seal, drawn.
struct DrawnSeal {
    NameLine line;
    QByteArray bytes;
    std::exception_ptr error; // what the job threw instead

    // The file's bytes; rethrows what the job threw for them.
    const QByteArray& file() const;
};

// Draws the seals of a list's names on several threads at once, a few names ahead of the one
// that is taken, and gives them back in the list's order. The names are read from the source,
// and the seals taken, on the thread that calls next(); only the jobs run on the workers.
// At most a few names per worker are read ahead, so memory stays bounded however long the list.
class SealPipeline {
public:
    // Names read ahead per worker: one being drawn, one ready, one waiting.
    static constexpr int NamesPerWorker = 3;

    // `workers` threads at most (QThread::idealThreadCount() when 0); each is started when the
    // names read ahead first need it, the second one once the first seal has been taken.
    SealPipeline(SealJobFactory jobs, NameSource names, int workers = 0);
    // Waits for the names being drawn and drops the others.
    ~SealPipeline();
    SealPipeline(const SealPipeline&) = delete;
    SealPipeline& operator=(const SealPipeline&) = delete;

    // The seal of the next name of the list, once it is drawn; false after the last name.
    // Throws what the source throws.
    bool next(DrawnSeal& seal);

private:
    struct Slot {
        NameLine line;
        QByteArray bytes;
        std::exception_ptr error;
        bool done = false;
    };

    void readAhead();
    void startWorker();
    void work();

    SealJobFactory m_jobs;
    NameSource m_names;
    int m_workerLimit;
    std::vector<std::thread> m_workers;
    bool m_sourceDone = false;

    std::mutex m_mutex;
    std::condition_variable m_work;  // a name to draw, or the end
    std::condition_variable m_drawn; // a seal drawn
    std::vector<Slot> m_slots;       // a ring: the names read and not taken
    quint64 m_read = 0;              // names read from the source
    quint64 m_claimed = 0;           // names a worker has begun
    quint64 m_taken = 0;             // seals given back
    bool m_stopping = false;
};

} // namespace batch
