/*
 * Answers each dialog call from queues the test fills instead of showing anything. Every call
 * first records an Entry through record, which also runs the hook set with setOnBox, and then
 * takes the front of its own queue. File, save and folder answers share takeAnswer, where an empty
 * string stands for a cancel. Passwords and signers carry a given flag, so a cancel can be queued
 * between real answers. Each queued answer is used once, in the order queued.
 */
#include "tests/support/RecordingDialogs.h"

#include <QUrl>

namespace {

// The next answer queued, or an empty one (a cancel) when none is.
QString takeAnswer(std::deque<QString>& answers) {
    if (answers.empty())
        return QString();
    QString answer = answers.front();
    answers.pop_front();
    return answer;
}

} // namespace

bool RecordingDialogs::showInformationWithAction(const QString& text, const QString& action) {
    record({Kind::Information, text, {}, action});
    return m_choosesAction;
}

bool RecordingDialogs::askQuestion(const QString& text, const QString& details) {
    record({Kind::Question, text, details});
    // A queued answer wins; setAnswersYes decides only once this queue has run dry, so a test can
    // mix both.
    if (m_questionAnswers.empty())
        return m_answersYes;
    const bool answer = m_questionAnswers.front();
    m_questionAnswers.pop_front();
    return answer;
}

int RecordingDialogs::askChoice(const QString& text, const QStringList& choices, int defaultChoice,
                                const QString& details) {
    record({Kind::Question, text, details, {}, {}, choices, defaultChoice});
    // With nothing queued the last choice is taken: index 2 for three buttons, and -1 for an empty
    // choice list.
    if (m_choiceAnswers.empty())
        return static_cast<int>(choices.size()) - 1;
    const int answer = m_choiceAnswers.front();
    m_choiceAnswers.pop_front();
    return answer;
}

QString RecordingDialogs::getOpenFileName(const QString& filter, const QString& folder) {
    record({Kind::OpenFile, filter, {}, {}, folder});
    return takeAnswer(m_fileAnswers);
}

QStringList RecordingDialogs::getOpenFileNames(const QString& filter, const QString& folder) {
    record({Kind::OpenFiles, filter, {}, {}, folder});
    const QString answer = takeAnswer(m_fileAnswers);
    // An empty answer is a cancel and gives an empty list, not a list of one empty path. Otherwise
    // the newline-joined string from queueOpenFilesAnswer is split back into its paths.
    if (answer.isEmpty())
        return {};
    return answer.split(QLatin1Char('\n'));
}

QString RecordingDialogs::getFolder(const QString& title, const QString& folder) {
    record({Kind::Folder, title, {}, {}, folder});
    return takeAnswer(m_folderAnswers);
}

std::optional<QString> RecordingDialogs::askPassword(const QString& text) {
    record({Kind::Password, text});
    // A queued cancel is consumed like an answer, so the next call reads the following entry.
    if (m_passwords.empty() || !m_passwords.front().given) {
        if (!m_passwords.empty())
            m_passwords.pop_front();
        return std::nullopt;
    }
    const QString answer = m_passwords.front().value;
    m_passwords.pop_front();
    return answer;
}

std::optional<SignerChoice> RecordingDialogs::chooseSigner(const std::vector<SignerOffer>& offers,
                                                           const QString& database,
                                                           const SignerChoice& initial) {
    QStringList nicknames;
    for (const SignerOffer& offer : offers)
        nicknames << offer.nickname;
    record({Kind::Signer, initial.pkcs12, initial.reason, {}, database, nicknames});
    // Kept even when the dialog is cancelled, so lastOffers still shows what the cancelled dialog
    // was offered.
    m_lastOffers = offers;
    if (m_signers.empty() || !m_signers.front().given) {
        if (!m_signers.empty())
            m_signers.pop_front();
        return std::nullopt;
    }
    const SignerChoice answer = m_signers.front().value;
    m_signers.pop_front();
    return answer;
}

QString RecordingDialogs::getSaveFileName(const QString& filter, const QString& suggested) {
    record({Kind::SaveFile, filter, {}, {}, suggested});
    return takeAnswer(m_saveAnswers);
}

QColor RecordingDialogs::getColor(const QColor& initial, const QString& title) {
    record({Kind::Color, title, initial.name()});
    if (m_colorAnswers.empty())
        return QColor();
    const QColor answer = m_colorAnswers.front();
    m_colorAnswers.pop_front();
    return answer;
}

bool RecordingDialogs::openUrl(const QUrl& url) {
    record({Kind::OpenUrl, url.isLocalFile() ? url.toLocalFile() : url.toString()});
    return m_opensUrls;
}

void RecordingDialogs::record(Entry entry) {
    // The hook gets a reference into m_entries, which stays valid only until the next record
    // pushes another entry.
    m_entries.push_back(std::move(entry));
    if (m_onBox)
        m_onBox(m_entries.back());
}
