#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Dialogs for tests: every box is recorded instead of shown, and the file
// dialog answers from a queue (empty answer = cancelled).
class RecordingDialogs : public Dialogs {
public:
    enum class Kind { Error, Information, Plain, DefaultError, OpenFile };

    struct Entry {
        Kind kind;
        QString text; // box text, or the filter of a file dialog
        QString details = {};
    };

    void showError(const QString& text) override { record(Kind::Error, text); }
    void showInformation(const QString& text) override { record(Kind::Information, text); }
    void showPlain(const QString& text, const QString& details = QString()) override {
        record(Kind::Plain, text, details);
    }
    void showDefaultError(const QString& text) override { record(Kind::DefaultError, text); }
    QString getOpenFileName(const QString& filter) override;

    void queueOpenFileAnswer(const QString& path) { m_fileAnswers.push_back(path); }
    // Called after each box is recorded, while the box would be open.
    void setOnBox(std::function<void(const Entry&)> hook) { m_onBox = std::move(hook); }

    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    void record(Kind kind, const QString& text, const QString& details = QString());

    std::vector<Entry> m_entries;
    std::deque<QString> m_fileAnswers;
    std::function<void(const Entry&)> m_onBox;
};
