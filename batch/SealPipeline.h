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
//
// The seals in flight are also bounded by a byte budget, so that memory does not grow with the
// number of cores however large the seals: a seal drawn and not yet taken counts the bytes of its
// file, one being drawn what the caller says drawing a seal holds (or, when that is less, the
// largest file so far). A worker begins a seal only while the budget has room for it, or when no
// other seal is in flight; and no more workers are started than the budget lets draw at once.
class SealPipeline {
public:
    // Names read ahead per worker: one being drawn, one ready, one waiting.
    static constexpr int NamesPerWorker = 3;
    // Seals of 1,000 pixels (12 MB each while drawn) are drawn two at a time, those of 90 or 283
    // pixels by every worker; from about 1,200 pixels up one is drawn at a time.
    static constexpr qint64 DefaultByteBudget = 32 * 1024 * 1024;

    // `workers` threads at most (QThread::idealThreadCount() when 0); the first is started with
    // the first name, the others once the first seal has been taken, as the names read ahead
    // and the budget let them draw. `sealBytes` is what drawing one seal holds at its most (0 to
    // go by the files' sizes alone); `byteBudget` the most that the seals in flight may hold.
    SealPipeline(SealJobFactory jobs, NameSource names, int workers = 0, qint64 sealBytes = 0,
                 qint64 byteBudget = DefaultByteBudget);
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
    // Starts the workers that the names read and the budget have work for.
    void startWorkers();
    void work();
    // What a seal in flight counts against the budget while it is drawn. Under the lock.
    qint64 costOfDrawing() const;
    // Whether a worker may begin the next name now. Under the lock.
    bool mayBegin() const;

    SealJobFactory m_jobs;
    NameSource m_names;
    int m_workerLimit;
    const qint64 m_sealBytes;
    const qint64 m_byteBudget;
    std::vector<std::thread> m_workers;
    bool m_sourceDone = false;

    std::mutex m_mutex;
    std::condition_variable m_work;  // a name to draw or room in the budget, or the end
    std::condition_variable m_drawn; // a seal drawn
    std::vector<Slot> m_slots;       // a ring: the names read and not taken
    quint64 m_read = 0;              // names read from the source
    quint64 m_claimed = 0;           // names a worker has begun
    quint64 m_taken = 0;             // seals given back
    int m_drawing = 0;               // names begun and not yet drawn
    qint64 m_readyBytes = 0;         // of the seals drawn and not yet taken
    qint64 m_largestFile = 0;        // of the seals drawn so far
    bool m_stopping = false;
};

} // namespace batch
