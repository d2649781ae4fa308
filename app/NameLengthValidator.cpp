#include "app/NameLengthValidator.h"

#include "platform/NameText.h"

#include <QStringList>

#include <algorithm>

namespace {

// The longest run of whole characters at the start of text that is at most `units` long.
QString wholeCharactersAtStart(const QString& text, qsizetype units) {
    QString kept;
    for (const QString& character : nameCharacters(text)) {
        if (kept.size() + character.size() > units)
            break;
        kept += character;
    }
    return kept;
}

// The same at the end of text.
QString wholeCharactersAtEnd(const QString& text, qsizetype units) {
    const QStringList characters = nameCharacters(text);
    QString kept;
    for (auto it = characters.crbegin(); it != characters.crend(); ++it) {
        if (kept.size() + it->size() > units)
            break;
        kept.prepend(*it);
    }
    return kept;
}

} // namespace

NameLengthValidator::NameLengthValidator(int maxCharacters, QObject* parent)
    : QValidator(parent), m_maxCharacters(maxCharacters) {}

QValidator::State NameLengthValidator::validate(QString& input, int& pos) const {
    if (nameLength(input) > m_maxCharacters) {
        // The change kept a part of the accepted text before the cursor and the part after it;
        // what lies between them is what it inserted, which is cut until the text fits.
        const qsizetype after = std::clamp<qsizetype>(input.size() - pos, 0, m_accepted.size());
        qsizetype tail = 0;
        while (tail < after &&
               input[input.size() - 1 - tail] == m_accepted[m_accepted.size() - 1 - tail])
            ++tail;
        const qsizetype before = std::min(input.size() - tail, m_accepted.size() - tail);
        qsizetype head = 0;
        while (head < before && input[head] == m_accepted[head])
            ++head;
        const QString keptHead = wholeCharactersAtStart(m_accepted, head);
        const QString keptTail = wholeCharactersAtEnd(m_accepted, tail);
        QStringList inserted = nameCharacters(
            input.mid(keptHead.size(), input.size() - keptHead.size() - keptTail.size()));
        const auto fitted = [&] { return keptHead + inserted.join(QString()) + keptTail; };
        while (!inserted.isEmpty() && nameLength(fitted()) > m_maxCharacters)
            inserted.removeLast();
        if (nameLength(fitted()) > m_maxCharacters)
            return Invalid;
        input = fitted();
        pos = static_cast<int>(input.size() - keptTail.size());
    }
    m_accepted = input;
    return Acceptable;
}
