#pragma once

#include <QValidator>

// Keeps a line edit's text to at most a number of characters as a user sees them, so that a
// character outside the Basic Multilingual Plane, a base with its combining marks or a variation
// sequence counts once and is never cut in half. Like a maximum length, it cuts what is typed
// or pasted to what still fits, keeping the rest of the text as it was.
class NameLengthValidator : public QValidator {
    Q_OBJECT

public:
    NameLengthValidator(int maxCharacters, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    int maxCharacters() const { return m_maxCharacters; }
    void setMaxCharacters(int maxCharacters) { m_maxCharacters = maxCharacters; }

private:
    int m_maxCharacters;
    // The text as last accepted: what a change was made to.
    mutable QString m_accepted;
};
