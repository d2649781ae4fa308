#include "platform/NameText.h"

#include <QChar>
#include <QHash>
#include <QList>
#include <QStringView>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <iterator>

namespace {

struct CodeRange {
    char32_t first;
    char32_t last;
};

// Unicode's Default_Ignorable_Code_Point property, range by range.
constexpr CodeRange IgnorableRanges[] = {
    {0x00AD, 0x00AD},   // soft hyphen
    {0x034F, 0x034F},   // combining grapheme joiner
    {0x061C, 0x061C},   // Arabic letter mark
    {0x115F, 0x1160},   // Hangul fillers
    {0x17B4, 0x17B5},   // Khmer inherent vowels
    {0x180B, 0x180F},   // Mongolian variation selectors and vowel separator
    {0x200B, 0x200F},   // zero-width space, joiners, direction marks
    {0x202A, 0x202E},   // bidirectional embeddings and overrides
    {0x2060, 0x206F},   // word joiner, invisible operators, isolates
    {0x3164, 0x3164},   // Hangul filler
    {0xFE00, 0xFE0F},   // variation selectors
    {0xFEFF, 0xFEFF},   // zero-width no-break space, byte-order mark
    {0xFFA0, 0xFFA0},   // half-width Hangul filler
    {0xFFF0, 0xFFF8},   // unassigned specials
    {0x1BCA0, 0x1BCA3}, // shorthand format controls
    {0x1D173, 0x1D17A}, // musical formatting
    {0xE0000, 0xE0FFF}, // tags, variation selectors supplement
};

// A CJK compatibility ideograph and the standardized variation sequence that
// stands for it: the ideographs that share a unified character take the
// selectors U+FE00, U+FE01, ... in the order of their code points.
struct CompatibilityVariant {
    char32_t ideograph;
    char32_t base;
    char32_t selector;
};

// Every compatibility ideograph with its sequence, in code point order.
const QList<CompatibilityVariant>& compatibilityVariants() {
    static const QList<CompatibilityVariant> variants = [] {
        QList<CompatibilityVariant> found;
        QHash<char32_t, char32_t> nextSelector;
        for (const CodeRange block : {CodeRange{0xF900, 0xFAFF}, CodeRange{0x2F800, 0x2FA1F}}) {
            for (char32_t code = block.first; code <= block.last; ++code) {
                if (QChar::decompositionTag(code) != QChar::Canonical)
                    continue;
                const QList<uint> base = QChar::decomposition(code).toUcs4();
                if (base.size() != 1)
                    continue;
                auto selector = nextSelector.find(base.first());
                if (selector == nextSelector.end())
                    selector = nextSelector.insert(base.first(), 0xFE00);
                found.append({code, base.first(), (*selector)++});
            }
        }
        return found;
    }();
    return variants;
}

const CompatibilityVariant* variantOf(char32_t ideograph) {
    if (ideograph < 0xF900 || (ideograph > 0xFAFF && ideograph < 0x2F800) || ideograph > 0x2FA1F)
        return nullptr;
    const QList<CompatibilityVariant>& variants = compatibilityVariants();
    const auto at = std::lower_bound(
        variants.cbegin(), variants.cend(), ideograph,
        [](const CompatibilityVariant& v, char32_t code) { return v.ideograph < code; });
    return at != variants.cend() && at->ideograph == ideograph ? &*at : nullptr;
}

void appendCode(QString& text, char32_t code) {
    if (const CompatibilityVariant* variant = variantOf(code)) {
        appendCode(text, variant->base);
        appendCode(text, variant->selector);
    } else if (QChar::requiresSurrogates(code)) {
        text.append(QChar(QChar::highSurrogate(code))).append(QChar(QChar::lowSurrogate(code)));
    } else {
        text.append(QChar(char16_t(code)));
    }
}

} // namespace

QString normalizedName(const QString& name) {
    // Most names hold no surrogate and no compatibility ideograph: nothing to map first.
    if (std::none_of(name.cbegin(), name.cend(), [](QChar c) {
            return c.isSurrogate() || (c.unicode() >= 0xF900 && c.unicode() <= 0xFAFF);
        }))
        return name.normalized(QString::NormalizationForm_C);
    QString whole;
    whole.reserve(name.size());
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        if (c.isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            appendCode(whole, QChar::surrogateToUcs4(c, name.at(i + 1)));
            ++i;
        } else if (!c.isSurrogate()) {
            appendCode(whole, c.unicode());
        }
    }
    return whole.normalized(QString::NormalizationForm_C);
}

char32_t compatibilityIdeograph(char32_t base, char32_t selector) {
    for (const CompatibilityVariant& variant : compatibilityVariants())
        if (variant.base == base && variant.selector == selector)
            return variant.ideograph;
    return 0;
}

QStringList nameCharacters(const QString& name) {
    QStringList characters;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        characters.append(QStringView(name).sliced(start, finder.position() - start).toString());
        start = finder.position();
    }
    return characters;
}

qsizetype nameLength(const QString& name) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

bool isIgnorableCharacter(char32_t code) {
    const auto after = std::upper_bound(
        std::begin(IgnorableRanges), std::end(IgnorableRanges), code,
        [](char32_t value, const CodeRange& range) { return value < range.first; });
    return after != std::begin(IgnorableRanges) && code <= std::prev(after)->last;
}

bool isBlankCharacter(char32_t code) {
    return QChar::isSpace(code) || isIgnorableCharacter(code);
}

bool isBlankName(const QString& name) {
    const QList<uint> codes = normalizedName(name).toUcs4();
    return std::all_of(codes.cbegin(), codes.cend(), isBlankCharacter);
}
