#include "tests/support/RecordingDialogs.h"

QString RecordingDialogs::getOpenFileName(const QString& filter) {
    record(Kind::OpenFile, filter);
    if (m_fileAnswers.empty())
        return QString();
    QString answer = m_fileAnswers.front();
    m_fileAnswers.pop_front();
    return answer;
}

void RecordingDialogs::record(Kind kind, const QString& text, const QString& details) {
    m_entries.push_back({kind, text, details});
    if (m_onBox)
        m_onBox(m_entries.back());
}
