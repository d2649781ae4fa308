#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Dialogs for tests: every box is recorded instead of shown, the file dialog answers from a
// queue (empty answer = cancelled), and URLs are recorded instead of opened.
class RecordingDialogs : public Dialogs {
public:
    enum class Kind {
        Error,
        Information,
        Question,
        Plain,
        DefaultError,
        OpenFile,
        OpenUrl,
        Color,
        SaveFile
    };

    struct Entry {
        Kind kind;
        QString text; // box text, the filter of a file dialog, the URL opened (a local file's
                      // path), or a colour dialog's title
        QString details = {};
        QString action = {};      // a box's second button
        QString folder = {};      // the folder a file dialog starts in
        QStringList choices = {}; // a question's buttons of its own
        int defaultChoice = -1;
    };

    void showError(const QString& text) override { record({Kind::Error, text}); }
    void showInformation(const QString& text) override { record({Kind::Information, text}); }
    bool showInformationWithAction(const QString& text, const QString& action) override;
    // Recorded with its details, and answered from the queue of answers; once the queue is
    // empty, as setAnswersYes says.
    bool askQuestion(const QString& text, const QString& details = QString()) override;
    // Recorded as a question with its choices, and answered from the queue of choices; once the
    // queue is empty, with the last choice (the answer to Escape).
    int askChoice(const QString& text, const QStringList& choices, int defaultChoice,
                  const QString& details = QString()) override;
    void showPlain(const QString& text, const QString& details = QString()) override {
        record({Kind::Plain, text, details});
    }
    void showDefaultError(const QString& text) override { record({Kind::DefaultError, text}); }
    QString getOpenFileName(const QString& filter, const QString& folder) override;
    // Recorded with its filter, and the path it starts at as the entry's folder.
    QString getSaveFileName(const QString& filter, const QString& suggested) override;
    // Recorded with its title, and the colour it starts at as the entry's details (#rrggbb).
    QColor getColor(const QColor& initial, const QString& title) override;
    bool openUrl(const QUrl& url) override;

    void queueOpenFileAnswer(const QString& path) { m_fileAnswers.push_back(path); }
    void queueSaveFileAnswer(const QString& path) { m_saveAnswers.push_back(path); }
    // What the next colour dialog answers; an invalid colour (or none queued) is a cancel.
    void queueColorAnswer(const QColor& colour) { m_colorAnswers.push_back(colour); }
    // What the next question box answers: true for はい, false for いいえ.
    void queueQuestionAnswer(bool yes) { m_questionAnswers.push_back(yes); }
    // The index of the choice the next question with choices of its own answers.
    void queueChoiceAnswer(int choice) { m_choiceAnswers.push_back(choice); }
    // How a question is answered when none is queued: はい or いいえ (the default).
    // Whether a box with a second button is answered with it (default: with OK).
    void setChoosesAction(bool choose) { m_choosesAction = choose; }
    void setAnswersYes(bool yes) { m_answersYes = yes; }
    // What openUrl answers (default: the URL was opened).
    void setOpensUrls(bool opens) { m_opensUrls = opens; }
    // Called after each box is recorded, while the box would be open.
    void setOnBox(std::function<void(const Entry&)> hook) { m_onBox = std::move(hook); }

    const std::vector<Entry>& entries() const { return m_entries; }
    void clear() { m_entries.clear(); }

private:
    void record(Entry entry);

    std::vector<Entry> m_entries;
    std::deque<QString> m_fileAnswers;
    std::deque<QColor> m_colorAnswers;
    std::deque<QString> m_saveAnswers;
    std::deque<bool> m_questionAnswers;
    std::deque<int> m_choiceAnswers;
    bool m_choosesAction = false;
    bool m_answersYes = false;
    bool m_opensUrls = true;
    std::function<void(const Entry&)> m_onBox;
};
