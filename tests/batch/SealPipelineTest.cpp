/*
 * Checks SealPipeline, which reads NameLines from a source and has worker threads run jobs made by
 * a factory on each name. It gives each result back through next() in the list's order, as a
 * DrawnSeal whose file() yields the bytes or rethrows the job's error. The fakes record which
 * thread made, ran and destroyed each job, how far the source was read and how many jobs run at
 * once, so the tests can bound read-ahead, thread use and bytes in flight. Each pipeline is
 * destroyed before its logs are checked, because its workers have ended by then.
 */
#include "batch/SealPipeline.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace {

using batch::DrawnSeal;
using batch::NameLine;
using batch::SealPipeline;

// Names "0", "1", ... on lines 1, 2, ...: `count` of them. Counts how many were read.
struct CountingSource {
    int count;
    // Atomic so the caller can read it while the pipeline is reading names ahead.
    std::atomic<int> read{0};

    batch::NameSource source() {
        return [this](NameLine& line) {
            if (read == count)
                return false;
            // The first call gives {1, "0"} and the second {2, "1"}: line numbers start at 1,
            // names at 0.
            line = {read + 1, QString::number(read.load())};
            ++read;
            return true;
        };
    }
};

// Which thread made each job, which threads each job ran on, and where each was destroyed.
struct ThreadLog {
    // Guards all three sets, which the workers fill from their own threads.
    std::mutex mutex;
    std::set<Qt::HANDLE> madeOn;
    std::multimap<Qt::HANDLE, Qt::HANDLE> ranOn; // job's thread → thread of a call
    std::set<Qt::HANDLE> destroyedOn;
};

struct LoggedJob {
    ThreadLog* log;
    // Taken when the LoggedJob is built, which happens on the thread running the factory.
    Qt::HANDLE home = QThread::currentThreadId();
    // Logs the thread it dies on. The job lambda owns it through a shared_ptr, so this runs when
    // the last copy of the job goes.
    ~LoggedJob() {
        const std::lock_guard lock(log->mutex);
        log->destroyedOn.insert(QThread::currentThreadId());
    }
};

// Returns the name reversed after a pause that varies from name to name, so that the workers
// finish out of order.
batch::SealJobFactory slowJobs(ThreadLog& log) {
    return [&log]() -> batch::SealJob {
        {
            const std::lock_guard lock(log.mutex);
            log.madeOn.insert(QThread::currentThreadId());
        }
        auto job = std::make_shared<LoggedJob>(LoggedJob{&log});
        return [job, &log](const QString& name) {
            {
                const std::lock_guard lock(log.mutex);
                log.ranOn.emplace(job->home, QThread::currentThreadId());
            }
            // Pauses for (n × 7919) % 900 microseconds: name 1 waits 719 and name 2 waits 538, so
            // a later name can finish first.
            std::this_thread::sleep_for(std::chrono::microseconds((name.toInt() * 7919) % 900));
            QString reversed = name;
            std::reverse(reversed.begin(), reversed.end());
            // "12" gives "21", which is what the tests expect back.
            return reversed.toUtf8();
        };
    };
}

// Raises `most` to `value` when it is larger.
void raiseTo(std::atomic<int>& most, int value) {
    int seen = most;
    // compare_exchange_weak reloads seen when it fails, so the loop ends once value is no longer
    // larger or the store succeeds, including after a spurious failure.
    while (value > seen && !most.compare_exchange_weak(seen, value)) {
    }
}

TEST(SealPipeline, GivesEverySealBackInTheListsOrder) {
    for (const int workers : {1, 2, 4}) {
        ThreadLog log;
        CountingSource names{200};
        SealPipeline pipeline(slowJobs(log), names.source(), workers);
        DrawnSeal seal;
        int taken = 0;
        while (pipeline.next(seal)) {
            // Jobs finish out of order, yet the line numbers and names must come back 1, 2, … in
            // order.
            ASSERT_EQ(seal.line.line, taken + 1);
            ASSERT_EQ(seal.line.name, QString::number(taken));
            QString reversed = QString::number(taken);
            std::reverse(reversed.begin(), reversed.end());
            ASSERT_EQ(seal.file(), reversed.toUtf8());
            ++taken;
        }
        EXPECT_EQ(taken, 200) << workers << " workers";
        EXPECT_FALSE(pipeline.next(seal)) << "and stays at the end";
    }
}

TEST(SealPipeline, ReadsOnlyAFewNamesAheadPerWorker) {
    for (const int workers : {1, 3}) {
        ThreadLog log;
        CountingSource names{100};
        SealPipeline pipeline(slowJobs(log), names.source(), workers);
        DrawnSeal seal;
        int taken = 0;
        int mostAhead = 0;
        while (pipeline.next(seal)) {
            ++taken;
            // Names read from the source but not yet given back to the caller.
            mostAhead = std::max(mostAhead, names.read - taken);
            // The caller writes slowly; the workers must not run ahead meanwhile.
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
        EXPECT_EQ(taken, 100);
        EXPECT_GT(mostAhead, 0) << "names are drawn ahead";
        EXPECT_LE(mostAhead, workers * SealPipeline::NamesPerWorker) << workers << " workers";
    }
}

TEST(SealPipeline, EachWorkerMakesItsJobAndRunsAndDestroysItOnItsOwnThread) {
    ThreadLog log;
    {
        CountingSource names{60};
        SealPipeline pipeline(slowJobs(log), names.source(), 3);
        DrawnSeal seal;
        while (pipeline.next(seal)) {
        }
    }
    const Qt::HANDLE caller = QThread::currentThreadId();
    // With 3 workers, at least one and at most three jobs are made.
    EXPECT_GE(log.madeOn.size(), 1u);
    EXPECT_LE(log.madeOn.size(), 3u);
    EXPECT_EQ(log.madeOn.count(caller), 0u) << "no job on the caller's thread";
    // Each call must run on the thread that made its job.
    for (const auto& [home, thread] : log.ranOn)
        EXPECT_EQ(home, thread) << "a job ran on another thread than its own";
    // Jobs are destroyed on the threads that made them and on no other.
    EXPECT_EQ(log.destroyedOn, log.madeOn);
}

TEST(SealPipeline, AJobsErrorComesBackWithItsNameAndTheOthersGoOn) {
    batch::SealJobFactory jobs = [] {
        return [](const QString& name) -> QByteArray {
            // Names 3, 13, 23 and 33 throw, which gives the 4 failures counted below.
            if (name.toInt() % 10 == 3)
                throw std::domain_error("nothing drawn: " + name.toStdString());
            return name.toUtf8();
        };
    };
    CountingSource names{40};
    SealPipeline pipeline(jobs, names.source(), 2);
    DrawnSeal seal;
    int failed = 0;
    int taken = 0;
    while (pipeline.next(seal)) {
        if (seal.line.name.toInt() % 10 == 3) {
            // The inner catch checks that the message is the job's own, then rethrows so that
            // EXPECT_THROW still sees the std::domain_error.
            EXPECT_THROW(
                {
                    try {
                        seal.file();
                    } catch (const std::domain_error& error) {
                        EXPECT_EQ(error.what(), "nothing drawn: " + seal.line.name.toStdString());
                        throw;
                    }
                },
                std::domain_error);
            ++failed;
        } else {
            EXPECT_EQ(seal.file(), seal.line.name.toUtf8());
        }
        ++taken;
    }
    EXPECT_EQ(taken, 40);
    EXPECT_EQ(failed, 4);
}

TEST(SealPipeline, AJobThatCannotBeMadeFailsEachNameOfItsWorker) {
    // No job can ever be made, yet each of the 5 names still comes back, and its file() throws.
    batch::SealJobFactory jobs = []() -> batch::SealJob { throw std::runtime_error("no fonts"); };
    CountingSource names{5};
    SealPipeline pipeline(jobs, names.source(), 2);
    DrawnSeal seal;
    int taken = 0;
    while (pipeline.next(seal)) {
        EXPECT_THROW(seal.file(), std::runtime_error);
        ++taken;
    }
    EXPECT_EQ(taken, 5);
}

TEST(SealPipeline, StoppingMidListWaitsForTheWorkersAndDropsTheRest) {
    ThreadLog log;
    CountingSource names{1000};
    {
        SealPipeline pipeline(slowJobs(log), names.source(), 2);
        DrawnSeal seal;
        for (int i = 0; i < 5; ++i)
            ASSERT_TRUE(pipeline.next(seal));
        EXPECT_EQ(seal.line.line, 5);
    }
    // The pipeline was dropped after five seals, so the source may have given no more than those
    // five plus what two workers hold ahead.
    EXPECT_LT(names.read, 5 + 2 * SealPipeline::NamesPerWorker + 1);
    // Equal sets show that every job was destroyed, so every worker ended with the pipeline.
    EXPECT_EQ(log.destroyedOn, log.madeOn) << "every worker has ended";
}

TEST(SealPipeline, AnEmptyListStartsNoWorkerAndOneNameOnlyOne) {
    ThreadLog log;
    {
        CountingSource none{0};
        SealPipeline pipeline(slowJobs(log), none.source(), 4);
        DrawnSeal seal;
        EXPECT_FALSE(pipeline.next(seal));
    }
    // An empty list makes no job at all.
    EXPECT_TRUE(log.madeOn.empty());
    {
        CountingSource one{1};
        SealPipeline pipeline(slowJobs(log), one.source(), 4);
        DrawnSeal seal;
        ASSERT_TRUE(pipeline.next(seal));
        EXPECT_EQ(seal.file(), QByteArray("0"));
        EXPECT_FALSE(pipeline.next(seal));
    }
    // madeOn was still empty before this block, so a single name made exactly one job, though four
    // workers were allowed.
    EXPECT_EQ(log.madeOn.size(), 1u);
}

TEST(SealPipeline, TheFirstSealIsDrawnByOneWorkerAloneAndThenEveryWorkerDraws) {
    // What a library sets up for the whole process on its first use is set up by one thread.
    std::atomic<int> jobsMade{0};
    // Stays -1 until name "0" is drawn, then holds the number of jobs made by that moment.
    std::atomic<int> jobsMadeAtFirstSeal{-1};
    std::mutex mutex;
    std::set<Qt::HANDLE> threads;
    batch::SealJobFactory jobs = [&]() -> batch::SealJob {
        ++jobsMade;
        return [&](const QString& name) {
            {
                const std::lock_guard lock(mutex);
                threads.insert(QThread::currentThreadId());
            }
            // Each name takes 2 ms, which would give other workers time to make their jobs if the
            // pipeline let them start before the first seal.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (name == QStringLiteral("0"))
                jobsMadeAtFirstSeal = jobsMade.load();
            return name.toUtf8();
        };
    };
    CountingSource names{60};
    {
        SealPipeline pipeline(jobs, names.source(), 3);
        DrawnSeal seal;
        int taken = 0;
        while (pipeline.next(seal))
            EXPECT_EQ(seal.file(), QByteArray::number(taken++));
        EXPECT_EQ(taken, 60);
    }
    // A value of 1 means only the job drawing the first seal existed then; the other two were made
    // afterwards, and all three threads drew.
    EXPECT_EQ(jobsMadeAtFirstSeal.load(), 1);
    EXPECT_EQ(jobsMade.load(), 3);
    EXPECT_EQ(threads.size(), 3u);
}

// Seals of a megabyte under byte budgets: the seals alive (begun and not yet done with by the
// caller, the one it writes included) never outgrow what the budget holds plus the one being
// written, however many workers; no more workers draw than the budget lets draw at once; and a
// seal larger than the whole budget is still drawn, alone.
TEST(SealPipeline, TheSealsInFlightStayWithinTheByteBudget) {
    constexpr qint64 megabyte = 1024 * 1024;
    struct Case {
        int workers;
        qint64 budget;
        int mostInPipeline; // seals the budget holds
    };
    for (const Case c :
         {Case{4, 3 * megabyte, 3}, Case{8, 3 * megabyte, 3}, Case{8, megabyte / 2, 1}}) {
        SCOPED_TRACE(std::to_string(c.workers) + " workers, " + std::to_string(c.budget));
        std::atomic<int> begun{0};
        std::atomic<int> done{0};
        std::atomic<int> mostAlive{0};
        std::mutex mutex;
        std::set<Qt::HANDLE> threads;
        batch::SealJobFactory jobs = [&]() -> batch::SealJob {
            return [&](const QString& name) {
                // begun minus done counts seals that were started and not yet released by the
                // caller.
                raiseTo(mostAlive, ++begun - done);
                {
                    const std::lock_guard lock(mutex);
                    threads.insert(QThread::currentThreadId());
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                QByteArray seal(megabyte, 'x');
                // Puts the name at the front of the seal so the caller can check the order.
                seal.replace(0, name.toUtf8().size(), name.toUtf8());
                return seal;
            };
        };
        CountingSource names{60};
        SealPipeline pipeline(jobs, names.source(), c.workers, 0, c.budget);
        DrawnSeal seal;
        int taken = 0;
        while (pipeline.next(seal)) {
            ASSERT_TRUE(seal.file().startsWith(QByteArray::number(taken)));
            ++taken;
            // The caller writes the seal, then is done with it.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            // Releases the seal's megabyte before done counts it, so a seal already let go is not
            // counted against the next one begun.
            seal = DrawnSeal();
            ++done;
        }
        EXPECT_EQ(taken, 60);
        // One more than the budget holds, for the seal the caller is writing.
        EXPECT_LE(mostAlive.load(), c.mostInPipeline + 1);
        EXPECT_LE(threads.size(), std::size_t(c.mostInPipeline));
        if (c.mostInPipeline > 1) {
            // More than 2 alive shows that the budget's room is used for drawing ahead.
            EXPECT_GT(mostAlive.load(), 2) << "seals are still drawn ahead";
        }
    }
}

// What the caller says drawing a seal holds counts for each seal being drawn: a budget of two
// such seals has at most two workers drawing, though the files are small.
TEST(SealPipeline, TheBytesADrawingHoldsCountForTheSealsBeingDrawn) {
    std::atomic<int> drawing{0};
    std::atomic<int> mostDrawing{0};
    batch::SealJobFactory jobs = [&]() -> batch::SealJob {
        return [&](const QString& name) {
            // Counts the jobs running at this moment.
            raiseTo(mostDrawing, ++drawing);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            --drawing;
            return name.toUtf8();
        };
    };
    CountingSource names{60};
    // At 10 MB per drawing, a 20 MB budget lets only 2 of the 8 workers draw at once.
    SealPipeline pipeline(jobs, names.source(), 8, 10 * 1024 * 1024, 20 * 1024 * 1024);
    DrawnSeal seal;
    int taken = 0;
    while (pipeline.next(seal))
        EXPECT_EQ(seal.file(), QByteArray::number(taken++));
    EXPECT_EQ(taken, 60);
    EXPECT_LE(mostDrawing.load(), 2);
    EXPECT_EQ(mostDrawing.load(), 2) << "the budget's room is used";
}

TEST(SealPipeline, TheSourcesErrorReachesTheCaller) {
    ThreadLog log;
    int read = 0;
    SealPipeline pipeline(
        slowJobs(log),
        [&read](NameLine& line) {
            // Throws on the fourth call, after three names have been read.
            if (read == 3)
                throw std::runtime_error("the list changed");
            line = {++read, QStringLiteral("山田")};
            return true;
        },
        2);
    DrawnSeal seal;
    // The very first next() must throw, even though three names were read before the error.
    EXPECT_THROW(pipeline.next(seal), std::runtime_error);
}

} // namespace
