/*
 * Builds the exception's message from which text failed and why, and keeps both values so a
 * catcher can branch on them instead of parsing the message.
 */
#include "seal/TextDoesNotFit.h"

#include <string>

namespace {

std::string messageFor(TextDoesNotFit::Text text, TextDoesNotFit::Why why) {
    std::string which;
    // The name gets no prefix, so its message is the bare reason.
    switch (text) {
    case TextDoesNotFit::Text::Name:
        break;
    case TextDoesNotFit::Text::Top:
        which = "上段の";
        break;
    case TextDoesNotFit::Text::Title:
        which = "中央の";
        break;
    }
    return which + (why == TextDoesNotFit::Why::TooMany
                        ? "文字が多すぎて印影に収まりません"
                        : "文字が小さすぎて、この大きさの印影では読めません");
}

} // namespace

TextDoesNotFit::TextDoesNotFit(Text text, Why why)
    : std::runtime_error(messageFor(text, why)), m_text(text), m_why(why) {}
