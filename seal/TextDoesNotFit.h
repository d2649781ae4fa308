#pragma once

#include <stdexcept>

// A seal's text that cannot be drawn in it at all: too many characters for the seal's layout,
// or characters too small to read at the picture's size. Says which text: the name, or what the
// design adds to it (a date seal's top text, a round seal's title).
class TextDoesNotFit : public std::runtime_error {
public:
    enum class Text { Name, Top, Title };
    enum class Why { TooMany, TooSmall };

    explicit TextDoesNotFit(Text text = Text::Name, Why why = Why::TooMany);

    Text text() const { return m_text; }
    Why why() const { return m_why; }

private:
    Text m_text;
    Why m_why;
};
