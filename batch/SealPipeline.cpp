#include "batch/SealPipeline.h"

#include <QThread>

#include <algorithm>
#include <utility>

namespace batch {

const QByteArray& DrawnSeal::file() const {
    if (error)
        std::rethrow_exception(error);
    return bytes;
}

SealPipeline::SealPipeline(SealJobFactory jobs, NameSource names, int workers)
    : m_jobs(std::move(jobs)), m_names(std::move(names)),
      m_workerLimit(std::max(1, workers > 0 ? workers : QThread::idealThreadCount())),
      m_slots(std::size_t(m_workerLimit) * NamesPerWorker) {}

SealPipeline::~SealPipeline() {
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_work.notify_all();
    for (std::thread& worker : m_workers)
        worker.join();
}

bool SealPipeline::next(DrawnSeal& seal) {
    readAhead();
    std::unique_lock lock(m_mutex);
    if (m_taken == m_read)
        return false;
    Slot& slot = m_slots[m_taken % m_slots.size()];
    m_drawn.wait(lock, [&slot] { return slot.done; });
    seal.line = std::move(slot.line);
    seal.bytes = std::move(slot.bytes);
    seal.error = std::move(slot.error);
    slot = Slot();
    ++m_taken;
    lock.unlock();
    // The freed place takes the next name at once, so the workers keep busy while the caller
    // writes this one.
    readAhead();
    return true;
}

void SealPipeline::readAhead() {
    // Only this thread moves m_read and m_taken; the workers read them under the lock.
    while (!m_sourceDone && m_read - m_taken < m_slots.size()) {
        NameLine line;
        if (!m_names(line)) {
            m_sourceDone = true;
            break;
        }
        {
            const std::lock_guard lock(m_mutex);
            Slot& slot = m_slots[m_read % m_slots.size()];
            slot.line = std::move(line);
            slot.done = false;
            ++m_read;
        }
        m_work.notify_one();
        // The first worker draws the first seal alone: what the libraries set up for the whole
        // process when first used (fontconfig's configuration, HarfBuzz's languages, the time
        // zone) is then set up once, by one thread, before the others start.
        if (m_workers.size() < std::size_t(m_workerLimit) && m_workers.size() < m_read &&
            (m_workers.empty() || m_taken > 0))
            startWorker();
    }
}

void SealPipeline::startWorker() {
    m_workers.emplace_back([this] { work(); });
}

void SealPipeline::work() {
    SealJob job;
    try {
        job = m_jobs();
    } catch (...) {
        // Every name this worker takes fails as the job could not be made.
        job = [error = std::current_exception()](const QString&) -> QByteArray {
            std::rethrow_exception(error);
        };
    }
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_work.wait(lock, [this] { return m_stopping || m_claimed < m_read; });
        if (m_stopping)
            return;
        Slot& slot = m_slots[m_claimed++ % m_slots.size()];
        const QString name = slot.line.name;
        lock.unlock();
        QByteArray bytes;
        std::exception_ptr error;
        try {
            bytes = job(name);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        slot.bytes = std::move(bytes);
        slot.error = std::move(error);
        slot.done = true;
        m_drawn.notify_all();
    }
}

} // namespace batch
