/*
 * Splits a rendered date seal into its three tiers. The ring and both lines are taken to be the
 * last piece of ink that touches the picture's edge. That piece's runs down the middle column,
 * between a fifth and four-fifths of the height, must be exactly two: the lines. Every other piece
 * is then sorted by its box into the tier above, between or below them.
 */
#include "tests/seal/DateTiers.h"

#include <utility>
#include <vector>

Tiers tiersOf(const InkComponents& ink, const QImage& seal) {
    Tiers tiers;
    const int x = seal.width() / 2;
    int ringPiece = -1;
    for (std::size_t i = 0; i < ink.components().size(); ++i) {
        if (ink.components()[i].touchesEdge)
            ringPiece = int(i);
    }
    std::vector<std::pair<int, int>> runs;
    // Scanning only the middle three-fifths skips the ring's own crossings of the column; at 425
    // high this covers rows 85 to 339.
    for (int y = seal.height() / 5; y < seal.height() * 4 / 5; ++y) {
        if (ink.at(x, y) != ringPiece || ringPiece < 0)
            continue;
        if (!runs.empty() && runs.back().second == y - 1)
            runs.back().second = y;
        else
            runs.push_back({y, y});
    }
    if (runs.size() != 2)
        return tiers;
    // A line's row is the middle of its run, rounded down: rows 140 to 143 give 141.
    tiers.firstLine = (runs[0].first + runs[0].second) / 2;
    tiers.secondLine = (runs[1].first + runs[1].second) / 2;
    for (std::size_t i = 0; i < ink.components().size(); ++i) {
        if (int(i) == ringPiece)
            continue;
        const QRect box = ink.components()[i].box;
        if (box.bottom() < runs[0].first)
            tiers.top |= box;
        else if (box.top() > runs[0].second && box.bottom() < runs[1].first)
            tiers.middle |= box;
        else if (box.top() > runs[1].second)
            tiers.bottom |= box;
        else
            tiers.crossesLine = true;
    }
    return tiers;
}
