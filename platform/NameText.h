#pragma once

#include <QString>
#include <QStringList>

// How a name is read: as the characters a user sees, not as UTF-16 units or
// code points. Everything here needs Qt Core only.

// The name in NFC, with every lone surrogate left out: a decomposed が
// (か + U+3099) comes back as the composed が. A CJK compatibility ideograph
// (神 U+FA19, as Shift_JIS lists hold the IBM extension characters) becomes
// the standardized variation sequence that stands for it (U+795E + U+FE00)
// rather than the plain unified character, so that its form is kept.
QString normalizedName(const QString& name);

// The CJK compatibility ideograph that the variation sequence `base` +
// `selector` stands for (U+795E + U+FE00 gives U+FA19), or 0 for none.
char32_t compatibilityIdeograph(char32_t base, char32_t selector);

// The characters of `name` as a user perceives them (grapheme clusters): a
// base with its combining marks, a variation sequence (葛 + U+E0102), an
// emoji ZWJ sequence and a surrogate pair are each one character. Splits the
// text as it is; bring it to normalizedName() first to count what is drawn.
QStringList nameCharacters(const QString& name);

// How many characters nameCharacters() finds.
qsizetype nameLength(const QString& name);

// True for the code points that show nothing on their own and are skipped
// when text is drawn (Unicode's default-ignorable code points): the
// zero-width space, joiners, the word joiner, the byte-order mark, the
// variation selectors, the bidirectional controls and their kin.
bool isIgnorableCharacter(char32_t code);

// True for a character a blank name may hold: white space (space, tab, U+3000 and the others) or
// an ignorable character.
bool isBlankCharacter(char32_t code);

// True when `name` is empty or holds only blanks: white space (space, tab,
// U+3000 and the others), ignorable characters (zero-width space U+200B, word
// joiner U+2060, ...) and lone surrogates, none of which draws anything.
bool isBlankName(const QString& name);
