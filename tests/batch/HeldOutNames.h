#pragma once

// Person names the name model was not made from: the entries of IPAdic's person names
// (Debian's ipadic-common) that scripts/name-model.py holds out, every fifth line of the file.

#include <QStringList>

struct HeldOutNames {
    QStringList surnames;      // as written: 山田, 東海林, ワトソン
    QStringList givenNames;    // 太郎, さくら
    QStringList readings;      // of the surnames, in katakana: ヤマダ
    QStringList givenReadings; // of the given names
};

// The held-out names, read once. Fails the test (and gives no names) when the dictionary is not
// installed: scripts/deps.sh installs it.
const HeldOutNames& heldOutNames();

// `text` in half-width katakana, as banks write names: ヤマダ タロウ gives ﾔﾏﾀﾞ ﾀﾛｳ.
QString halfWidth(const QString& text);

// `text` in hiragana.
QString hiragana(const QString& text);
