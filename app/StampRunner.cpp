#include "app/StampRunner.h"

#include "document/SealMarks.h"
#include "document/SigningIdentity.h"
#include "document/StampDocument.h"
#include "document/StampError.h"
#include "output/OutputNames.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace commandline {

std::vector<document::Stamp> stampsFor(const StampOptions& options,
                                       const document::StampDocument& pdf) {
    if (options.tally) {
        if (pdf.pageCount() < 2)
            throw StampUsageError(QStringLiteral("--tally (契印) には 2 ページ以上の文書が要ります"
                                                 "。%1 は 1 ページです。")
                                      .arg(QFileInfo(pdf.path()).fileName()));
        std::vector<document::PageFrame> frames;
        for (int page = 0; page < pdf.pageCount(); ++page)
            frames.push_back(pdf.frame(page));
        return document::tallyStamps(frames, options.binding);
    }
    // Marks are looked for on every page unless --page says which.
    const QString pages =
        options.mark && !options.pagesGiven ? QStringLiteral("all") : options.pages;
    const std::optional<PageRange> range = pagesNamed(pages, pdf.pageCount());
    if (!range)
        throw document::StampError(
            QStringLiteral("--page %1 のページはこの文書にありません (%2 ページの文書です)。")
                .arg(options.pages)
                .arg(pdf.pageCount()));
    std::vector<document::Stamp> stamps;
    if (options.mark) {
        std::vector<document::PageFrame> frames;
        for (int page = 0; page < pdf.pageCount(); ++page)
            frames.push_back(pdf.frame(page));
        for (const document::SealMark& mark : document::findSealMarks(
                 pdf.path(), frames, range->first, range->last, options.markText))
            stamps.push_back({mark.page, mark.shown.center()});
        if (stamps.empty())
            throw document::StampError(
                options.markText.isEmpty()
                    ? QStringLiteral("%1 には印鑑を押す印 (㊞、(印)、印) がありません。")
                          .arg(QFileInfo(pdf.path()).fileName())
                    : QStringLiteral("%1 には「%2」がありません。")
                          .arg(QFileInfo(pdf.path()).fileName(), options.markText));
        return stamps;
    }
    for (int page = range->first; page <= range->last; ++page)
        stamps.push_back({page, document::shownPoint(pdf.frame(page), options.from, options.at)});
    return stamps;
}

void stampDocument(const StampOptions& options, const QString& documentPath, const QString& out,
                   int fd, const document::SealLook& look,
                   const document::SigningIdentity* identity,
                   const std::function<bool()>& stopAsked) {
    const document::StampDocument pdf(documentPath);
    const std::vector<document::Stamp> stamps = stampsFor(options, pdf);
    if (fd < 0 && !options.force && output::isTaken(out))
        throw document::StampError(
            QStringLiteral("%1 はすでにあります。置き換えるには --force を指定してください。")
                .arg(out));
    // Signing is done one document at a time: a token may ask for each signature.
    static std::mutex signing;
    QByteArray update;
    if (identity) {
        const std::lock_guard lock(signing);
        update =
            pdf.signedUpdate(look, stamps, *identity,
                             {{}, options.reason, options.location, QDateTime::currentDateTime()});
    } else {
        update = pdf.update(look, stamps);
    }
    if (fd >= 0)
        pdf.writeTo(fd, update, stopAsked);
    else
        pdf.write(out, update, stopAsked);
}

int stampDocuments(const StampOptions& options, const QString& dir, const document::SealLook& look,
                   const document::SigningIdentity* identity,
                   const std::function<void(const QString& copy)>& written,
                   const std::function<void(const QString& document, const QString& why)>& failed,
                   const std::function<bool()>& stopAsked) {
    struct Result {
        bool done = false;
        QString copy;
        QString failure;
    };
    const QStringList& documents = options.documents;
    std::vector<Result> results(std::size_t(documents.size()));
    std::mutex mutex;
    std::condition_variable finished;
    std::atomic<qsizetype> next = 0;
    const auto work = [&] {
        for (qsizetype i = next++; i < documents.size(); i = next++) {
            Result result;
            const QString& source = documents[i];
            const QString copy =
                dir.isEmpty()
                    ? document::stampedCopyPath(source)
                    : QDir(dir).filePath(QFileInfo(document::stampedCopyPath(source)).fileName());
            try {
                if (stopAsked && stopAsked())
                    throw document::StampStopped();
                stampDocument(options, source, copy, -1, look, identity, stopAsked);
                result.copy = copy;
            } catch (const document::StampStopped&) {
                result.failure.clear();
                result.copy.clear();
            } catch (const std::exception& error) {
                result.failure = QString::fromUtf8(error.what());
            }
            result.done = true;
            {
                const std::lock_guard lock(mutex);
                results[std::size_t(i)] = std::move(result);
            }
            finished.notify_all();
        }
    };
    // A few documents in flight at once: as many as there are cores, each read, stamped and
    // written before the next is opened.
    const int workers =
        std::max(1, std::min<int>(QThread::idealThreadCount(), int(documents.size())));
    std::vector<std::thread> threads;
    for (int i = 0; i < workers; ++i)
        threads.emplace_back(work);
    int failures = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        Result result;
        {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return results[i].done; });
            result = results[i];
        }
        if (!result.failure.isEmpty()) {
            ++failures;
            failed(documents[qsizetype(i)], result.failure);
        } else if (!result.copy.isEmpty()) {
            written(result.copy);
        }
    }
    for (std::thread& thread : threads)
        thread.join();
    return failures;
}

} // namespace commandline
