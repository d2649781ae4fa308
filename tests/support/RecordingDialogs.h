#pragma once

#include "platform/Dialogs.h"

#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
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
        SaveFile,
        OpenFiles,
        Folder,
        Password,
        Signer
    };

    struct Entry {
        Kind kind;
        QString text; // box text, the filter of a file dialog, the URL opened (a local file's
                      // path), a colour dialog's or a folder chooser's title, or what a password
                      // opens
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
    // Recorded with its filter and folder, and answered from the queue of open-file answers (one
    // queued with queueOpenFilesAnswer gives its files).
    QStringList getOpenFileNames(const QString& filter, const QString& folder) override;
    // Recorded with its title and folder, and answered from its own queue.
    QString getFolder(const QString& title, const QString& folder) override;
    // Recorded with its text, and answered from the queue of passwords (none queued: cancelled).
    std::optional<QString> askPassword(const QString& text) override;
    // Recorded with the offered nicknames as the entry's choices and the database as its folder,
    // and answered from the queue of signers (none queued: cancelled).
    std::optional<SignerChoice> chooseSigner(const std::vector<SignerOffer>& offers,
                                             const QString& database,
                                             const SignerChoice& initial) override;
    // Recorded with its filter, and the path it starts at as the entry's folder.
    QString getSaveFileName(const QString& filter, const QString& suggested) override;
    // Recorded with its title, and the colour it starts at as the entry's details (#rrggbb).
    QColor getColor(const QColor& initial, const QString& title) override;
    bool openUrl(const QUrl& url) override;

    void queueOpenFileAnswer(const QString& path) { m_fileAnswers.push_back(path); }
    void queueOpenFilesAnswer(const QStringList& paths) {
        m_fileAnswers.push_back(paths.join(QLatin1Char('\n')));
    }
    void queueFolderAnswer(const QString& folder) { m_folderAnswers.push_back(folder); }
    // What the next password box answers, or that it is cancelled.
    void queuePassword(const QString& password) { m_passwords.push_back({true, password}); }
    void queuePasswordCancel() { m_passwords.push_back({false, {}}); }
    // What the next signing dialog answers.
    void queueSigner(const SignerChoice& signer) { m_signers.push_back({true, signer}); }
    void queueSignerCancel() { m_signers.push_back({false, {}}); }
    // The offers the last signing dialog was shown.
    const std::vector<SignerOffer>& lastOffers() const { return m_lastOffers; }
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
    std::deque<QString> m_folderAnswers;
    template <typename T> struct Answer {
        bool given = false;
        T value;
    };
    std::deque<Answer<QString>> m_passwords;
    std::deque<Answer<SignerChoice>> m_signers;
    std::vector<SignerOffer> m_lastOffers;
    std::deque<bool> m_questionAnswers;
    std::deque<int> m_choiceAnswers;
    bool m_choosesAction = false;
    bool m_answersYes = false;
    bool m_opensUrls = true;
    std::function<void(const Entry&)> m_onBox;
};
