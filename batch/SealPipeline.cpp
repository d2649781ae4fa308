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

SealPipeline::SealPipeline(SealJobFactory jobs, NameSource names, int workers, qint64 sealBytes,
                           qint64 byteBudget)
    : m_jobs(std::move(jobs)), m_names(std::move(names)),
      m_workerLimit(std::max(1, workers > 0 ? workers : QThread::idealThreadCount())),
      m_sealBytes(std::max<qint64>(0, sealBytes)), m_byteBudget(byteBudget),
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
    m_readyBytes -= slot.bytes.size();
    seal.line = std::move(slot.line);
    seal.bytes = std::move(slot.bytes);
    seal.error = std::move(slot.error);
    slot = Slot();
    ++m_taken;
    lock.unlock();
    // The freed place takes the next name at once, and the budget the next seal, so the workers
    // keep busy while the caller writes this one.
    m_work.notify_all();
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
    }
    startWorkers();
}

void SealPipeline::startWorkers() {
    // The first worker draws the first seal alone: what the libraries set up for the whole
    // process when first used (fontconfig's configuration, HarfBuzz's languages, the time zone)
    // is then set up once, by one thread, before the others start. By then the first seal has
    // also shown how large the seals are.
    const std::lock_guard lock(m_mutex);
    while (m_workers.size() < std::size_t(m_workerLimit) && m_workers.size() < m_read - m_taken &&
           (m_workers.empty() ||
            (m_taken > 0 && qint64(m_workers.size() + 1) * costOfDrawing() <= m_byteBudget)))
        m_workers.emplace_back([this] { work(); });
}

qint64 SealPipeline::costOfDrawing() const {
    return std::max(m_sealBytes, m_largestFile);
}

bool SealPipeline::mayBegin() const {
    if (m_claimed == m_read)
        return false;
    // However large a seal, one is always drawn.
    if (m_drawing == 0 && m_readyBytes == 0)
        return true;
    return m_readyBytes + qint64(m_drawing + 1) * costOfDrawing() <= m_byteBudget;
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
        m_work.wait(lock, [this] { return m_stopping || mayBegin(); });
        if (m_stopping)
            return;
        Slot& slot = m_slots[m_claimed++ % m_slots.size()];
        ++m_drawing;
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
        --m_drawing;
        m_readyBytes += bytes.size();
        m_largestFile = std::max<qint64>(m_largestFile, bytes.size());
        slot.bytes = std::move(bytes);
        slot.error = std::move(error);
        slot.done = true;
        m_drawn.notify_all();
        // A seal smaller than was counted for it leaves room for another.
        m_work.notify_all();
    }
}

} // namespace batch
