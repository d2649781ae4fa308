#include "seal/DesignTextCheck.h"

#include "seal/SealRenderer.h"

std::optional<TextDoesNotFit> unfittedDesignText(SealRenderer& renderer, const SealStyle& style,
                                                 bool outlines) {
    // A name of one character fits every kind at every size the texts can.
    const QString name = QStringLiteral("印");
    try {
        if (outlines)
            renderer.drawing(name, style.design);
        else
            renderer.render(name, style);
    } catch (const TextDoesNotFit& error) {
        if (error.text() != TextDoesNotFit::Text::Name)
            return error;
    }
    return std::nullopt;
}
