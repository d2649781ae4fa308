#!/usr/bin/env python3
"""Derives batch/NameModelData.inc, the table of what Japanese person names are made of, from the
person-name entries of IPAdic as Debian's ipadic-common package ships them (UTF-8 text).

    scripts/name-model.py [DIC] > batch/NameModelData.inc

DIC defaults to /usr/share/chasen/ipadic/Noun.name.dic (apt-get install ipadic-common); the other
dictionaries of the same folder (every word of IPAdic that is no person name) tell how common the
kanji that no name of DIC holds are. Needs Python 3 and nothing else; the program reads the
derived table only.

Every fifth entry (line number divisible by 5) is held out: the tests read those entries from
the same file as names the table has never seen, so what they measure holds for names beyond it.

The table holds four counts, rounded down to powers of two, and a list of common surnames:
  - how many entries (surnames, given names, full names) hold each kanji first in a run of kanji,
    and how many hold it later in one (子 ends names and hardly ever starts one);
  - how many words of the other dictionaries hold each kanji;
  - how often each token follows another in the entries written as they are and in their
    readings, where a token is a katakana (hiragana folded into katakana), the long mark, the
    iteration mark, K for the first kanji of a run of kanji, L for the second and M for any
    later one (the iteration mark counts in the run), ^ for the start and $ for the end of a
    name: so the table knows how long names in kanji are, one kanji alone being rare;
  - the surnames IPAdic gives a cost below that of names its corpus never held, as written and
    in their readings, grouped by their cost: IPAdic's cost grows by about COST_PER_BIT for each
    halving of how often a name came up (the 10th commonest surname costs 1601, the 488th 2466:
    a ratio of 49 by rank, 5.6 bits, 865 of cost).
"""

import collections
import glob
import os
import re
import sys

DIC = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/chasen/ipadic/Noun.name.dic"
ENTRY = re.compile(
    r"\(品詞 \(名詞 固有名詞 人名 (\S+)\)\) \(\(見出し語 \((\S+) (\d+)\)\) \(読み (\S+)\)"
)
# IPAdic's cost of a name the corpus it was made from never held: names of a lower cost are the
# ones that came up.
UNSEEN_COST = 3285
COST_PER_BIT = 150
# The headword of an entry of any IPAdic dictionary.
HEADWORD = re.compile(r"\(見出し語 \((\S+) ")


def is_kanji(c):
    o = ord(c)
    return 0x3400 <= o <= 0x9FFF or 0xF900 <= o <= 0xFAFF or o >= 0x20000


def katakana(text):
    return "".join(chr(ord(c) + 0x60) if 0x3041 <= ord(c) <= 0x3096 else c for c in text)


def tokens(word):
    """The tokens of a name, or None when it holds a character no token stands for."""
    out = []
    run = 0
    for c in katakana(word):
        if is_kanji(c):
            out.append("KLM"[min(run, 2)])
            run += 1
        elif c == "々":
            out.append(c)
            run += 1
        elif 0x30A1 <= ord(c) <= 0x30F6 or c == "ー":
            out.append(c)
            run = 0
        else:
            return None
    return out


def bucket(count):
    return count.bit_length() - 1


def main():
    kanji = collections.Counter()
    first_kanji = collections.Counter()
    later_kanji = collections.Counter()
    pairs = collections.Counter()
    common = {}
    entries = 0
    with open(DIC, encoding="utf-8") as dic:
        for number, line in enumerate(dic, 1):
            match = ENTRY.match(line)
            if not match or number % 5 == 0:
                continue
            kind, surface, cost, reading = match.groups()
            entries += 1
            if kind == "姓" and int(cost) < UNSEEN_COST and tokens(surface) is not None:
                for word in [surface] + reading.strip("{}").split("/"):
                    if tokens(word) is not None:
                        word = katakana(word)
                        common[word] = min(common.get(word, UNSEEN_COST), int(cost))
            kanji.update(set(c for c in surface if is_kanji(c)))
            sequence = tokens(surface) or []
            first_kanji.update(set(c for c, t in zip(surface, sequence) if t == "K"))
            later_kanji.update(set(c for c, t in zip(surface, sequence) if t in "LM"))
            for word in [surface] + reading.strip("{}").split("/"):
                sequence = tokens(word)
                if sequence is None:
                    continue
                for first, second in zip(["^"] + sequence, sequence + ["$"]):
                    pairs[first + second] += 1

    # Kanji by how many words of the rest of IPAdic hold them; and of the kanji that one entry
    # only holds (as rare as those that none holds), the share that no word of the rest holds.
    vocabulary = collections.Counter()
    for path in sorted(glob.glob(os.path.join(os.path.dirname(DIC), "*.dic"))):
        if os.path.samefile(path, DIC):
            continue
        with open(path, encoding="utf-8") as words:
            for line in words:
                match = HEADWORD.search(line)
                if match:
                    vocabulary.update(set(c for c in match.group(1) if is_kanji(c)))
    once = [c for c, n in kanji.items() if n == 1]
    nowhere = sum(1 for c in once if c not in vocabulary) / len(once)

    def buckets(counter):
        grouped = collections.defaultdict(list)
        for key, count in counter.items():
            grouped[bucket(count)].append(key)
        return [
            "".join(sorted(grouped.get(b, []))) for b in range(max(grouped) + 1 if grouped else 0)
        ]

    def literal(text):
        return 'u"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'

    def lines(strings, width=40):
        out = []
        for b, text in enumerate(strings):
            parts = [text[i : i + width] for i in range(0, len(text), width)] or [""]
            out.append("    // %d to %d" % (2**b, 2 ** (b + 1) - 1))
            out.extend("    " + literal(p) for p in parts[:-1])
            out.append("    " + literal(parts[-1]) + ",")
        return "\n".join(out)

    print("// Generated by scripts/name-model.py from the person-name entries (名詞,固有名詞,人名)")
    print("// of IPAdic 2.7.0, /usr/share/chasen/ipadic/Noun.name.dic of Debian's ipadic-common")
    print("// 2.7.0+main-3.1, every fifth entry held out for the tests. Do not edit; run the script.")
    print("//")
    print("// IPAdic: Copyright 2000, 2001, 2002, 2003 Nara Institute of Science and Technology.")
    print("// All Rights Reserved. Use, reproduction, and distribution of this software is")
    print("// permitted; the notice and its NO WARRANTY terms are in the package's copyright file")
    print("// (/usr/share/doc/ipadic-common/copyright) and go with every copy of this table.")
    print()
    print("// The entries counted.")
    print("constexpr int TrainedEntries = %d;" % entries)
    print()
    print("// The kanji of the entries by how many entries hold them first in a run of kanji: the")
    print("// string at index b holds those held by 2^b to 2^(b+1) - 1 entries.")
    print("constexpr std::u16string_view FirstKanjiByCount[] = {")
    print(lines(buckets(first_kanji)))
    print("};")
    print()
    print("// The same for the kanji held later in a run.")
    print("constexpr std::u16string_view LaterKanjiByCount[] = {")
    print(lines(buckets(later_kanji)))
    print("};")
    print()
    print("// Kanji by how many words of the rest of IPAdic hold them, in the same buckets.")
    print("constexpr std::u16string_view VocabularyKanjiByCount[] = {")
    print(lines(buckets(vocabulary)))
    print("};")
    print()
    print("// Of the kanji one entry only holds, the share that no word of the rest of IPAdic holds.")
    print("constexpr double ShareInNoWord = %.4f;" % nowhere)
    print()
    print("// Pairs of tokens, two characters each, by how often the second follows the first:")
    print("// the string at index b holds the pairs seen 2^b to 2^(b+1) - 1 times.")
    print("constexpr std::u16string_view PairsByCount[] = {")
    print(lines(buckets(pairs)))
    print("};")
    print()
    print("// The surnames that came up in the corpus IPAdic was made from (a cost below %d)," % UNSEEN_COST)
    print("// as written and as read, hiragana as katakana, each followed by a space, by their cost:")
    print("// the string at index b holds those that came up about 2^-b times as often as the")
    print("// commonest, costing %d more for each step (a reading costs what its surname does)." % COST_PER_BIT)
    print("constexpr std::u16string_view CommonSurnamesByCost[] = {")
    lowest = min(common.values())
    steps = collections.defaultdict(list)
    for word, cost in common.items():
        steps[(cost - lowest) // COST_PER_BIT].append(word)
    for step in range(max(steps) + 1):
        words = sorted(steps.get(step, []))
        chunk = []
        out = ["    // %d" % step]
        for word in words:
            chunk.append(word)
            if sum(len(w) + 1 for w in chunk) >= 40:
                out.append("    " + literal(" ".join(chunk) + " "))
                chunk = []
        out.append("    " + literal(" ".join(chunk) + " " if chunk else "") + ",")
        print("\n".join(out))
    print("};")

main()
