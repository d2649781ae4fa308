#pragma once

#include "tests/seal/InkComponents.h"

#include <QImage>
#include <QRect>

// The date seal as a person reads it: its ring and two lines are one piece of ink, the texts of
// the three tiers stand apart from it.
struct Tiers {
    int firstLine = -1; // the middle row of each line
    int secondLine = -1;
    QRect top, middle, bottom; // the characters of each tier
    bool crossesLine = false;
};

// The tiers of the date seal `seal`, whose ink is `ink`; no lines when it has not two.
Tiers tiersOf(const InkComponents& ink, const QImage& seal);
