/*
 * Checks company seals drawn by SealRenderer, square and round, by reading the rendered picture
 * back as pieces of connected ink with InkComponents, and by calling the layout classes' grid and
 * title functions directly. Square cases compare SquareSealLayout's grid with the frame and the
 * character columns found in the picture. Round cases find the two rings along the middle column,
 * then place every other piece between them or inside the inner one. The helpers draw a seal at a
 * fixed height, pick out the frame, and list the inked column runs.
 */
#include "seal/RoundSealLayout.h"
#include "seal/SealRenderer.h"
#include "seal/SquareSealLayout.h"
#include "seal/TextDoesNotFit.h"
#include "tests/seal/InkComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// 21 mm at 600 dpi.
constexpr int Height = 496;

// Renders `name` as a seal of `kind` at `height` pixels high; only kind, filler, title and height
// are set, and the rest of SealStyle keeps its defaults.
QImage draw(SealKind kind, const QString& name, bool filler = true,
            const QString& title = QString(), int height = Height) {
    SealStyle style;
    style.height = height;
    style.design.kind = kind;
    style.design.filler = filler;
    style.design.title = title;
    SealRenderer renderer;
    return renderer.render(name, style);
}

// The piece of ink that reaches furthest: a square seal's frame.
int largest(const InkComponents& ink) {
    // Stays -1 when there is no ink at all. Size is the box's area, not the pixel count, so a thin
    // frame round the whole picture outranks solid characters; on equal areas the first piece
    // found wins.
    int best = -1;
    for (std::size_t i = 0; i < ink.components().size(); ++i) {
        if (best < 0 ||
            ink.components()[i].box.width() * ink.components()[i].box.height() >
                ink.components()[best].box.width() * ink.components()[best].box.height())
            best = int(i);
    }
    return best;
}

// Runs of picture columns that the characters' ink takes, right to left.
std::vector<std::pair<int, int>> columnsOf(const InkComponents& ink, int frame, int width) {
    // Marks every column that any character's box spans, so a column counts as inked even where
    // that character has no ink in it; the frame is skipped because its box covers nearly every
    // column.
    std::vector<bool> inked(std::size_t(width), false);
    for (std::size_t i = 0; i < ink.components().size(); ++i) {
        if (int(i) == frame)
            continue;
        const QRect box = ink.components()[i].box;
        for (int x = box.left(); x <= box.right(); ++x)
            inked[std::size_t(x)] = true;
    }
    std::vector<std::pair<int, int>> runs;
    // Scans from the right edge leftwards: a run grows while the next column to the left is inked,
    // and a new run starts after a gap; each pair is (left, right). E.g. inked columns 300 to 310
    // and 100 to 120 give {(300, 310), (100, 120)}.
    for (int x = width - 1; x >= 0; --x) {
        if (!inked[std::size_t(x)])
            continue;
        if (!runs.empty() && runs.back().first == x + 1)
            runs.back().first = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

// One name, whether a filler may be added, the grid expected, and the text expected to be added to
// fill it.
struct SquareCase {
    const char* name;
    bool filler;
    int columns;
    int rows;
    const char* added;
};

class SquareSealOf : public testing::TestWithParam<SquareCase> {};

TEST_P(SquareSealOf, TakesAnEvenGrid) {
    const QString name = QString::fromUtf8(GetParam().name);
    // Only the name's length and the filler flag go in, so the grid cannot depend on which
    // characters are used.
    const SquareSealLayout::Grid grid = SquareSealLayout::gridFor(name.size(), GetParam().filler);
    EXPECT_EQ(grid.columns, GetParam().columns);
    EXPECT_EQ(grid.rows, GetParam().rows);
    // E.g. a three-character name with filler on expects two by two with one character added; with
    // filler off it gets the same grid and nothing added.
    EXPECT_EQ(grid.filler, QString::fromUtf8(GetParam().added));
}

TEST_P(SquareSealOf, IsSquareFramedClosedAndItsColumnsEvenRightToLeft) {
    const QImage seal =
        draw(SealKind::Square, QString::fromUtf8(GetParam().name), GetParam().filler);
    EXPECT_EQ(seal.width(), seal.height());
    // The picture's bottom-left pixel, which a PNG makes clear, is paper.
    EXPECT_EQ(seal.pixel(0, seal.height() - 1) & 0xFFFFFF, 0xFFFFFFu);
    const InkComponents ink(seal);
    const int frame = largest(ink);
    ASSERT_GE(frame, 0);
    const QRect frameBox = ink.components()[frame].box;
    // The frame must span at least 95% of the picture both ways, e.g. 472 of 496 pixels.
    EXPECT_GE(frameBox.width(), seal.width() * 0.95);
    EXPECT_GE(frameBox.height(), seal.height() * 0.95);
    // The paper inside is shut in: the frame is closed.
    const QPoint inside(frameBox.left() + frameBox.width() / 20 + 12, seal.height() / 2);
    // The probe sits a twentieth of the frame's width plus 12 pixels in from the frame's left
    // side, at mid-height; enclosed() floods paper from there and fails if it reaches the
    // picture's edge.
    EXPECT_TRUE(ink.enclosed(inside.x(), inside.y()));
    // Every character is a piece of its own inside the frame, with paper round it.
    int characterPixels = 0;
    for (std::size_t i = 0; i < ink.components().size(); ++i) {
        if (int(i) == frame)
            continue;
        // Each character's box must lie at least 8 pixels inside the frame's box on every side; a
        // character joined to the frame would have merged into the frame's piece instead.
        EXPECT_TRUE(frameBox.adjusted(8, 8, -8, -8).contains(ink.components()[i].box));
        characterPixels += ink.components()[i].pixels;
    }
    // Together the characters must ink more than a twentieth of the picture, i.e. over 12300
    // pixels at 496 by 496.
    EXPECT_GT(characterPixels, seal.width() * seal.height() / 20);
    // The columns stand evenly across the frame.
    const auto columns = columnsOf(ink, frame, seal.width());
    // A count that differs from the grid means the characters of neighbouring columns overlap in
    // x, or a column has split in two.
    ASSERT_EQ(int(columns.size()), GetParam().columns);
    for (std::size_t i = 1; i < columns.size(); ++i) {
        // The distance between the centres of adjacent runs: runs (300, 400) and (60, 160) give
        // (300 + 400 - 60 - 160) / 2 = 240.
        const double pitch =
            (columns[i - 1].first + columns[i - 1].second - columns[i].first - columns[i].second) /
            2.0;
        // The expected pitch is 85% of the frame's width shared among the columns, within 6% of
        // that width; a 490-pixel frame with two columns allows 208.25, give or take 29.4.
        EXPECT_NEAR(pitch, (frameBox.width() * 0.85) / GetParam().columns, frameBox.width() * 0.06);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, SquareSealOf,
    testing::Values(SquareCase{"山田商事", true, 2, 2, ""}, SquareCase{"山田商", true, 2, 2, "印"},
                    SquareCase{"山田工業", true, 2, 2, ""},
                    SquareCase{"株式会社山田", true, 3, 2, ""},
                    SquareCase{"株式会社山田商事", true, 3, 3, "印"},
                    SquareCase{"有限会社山田商", true, 3, 3, "之印"},
                    SquareCase{"株式会社山田商", false, 3, 3, ""},
                    SquareCase{"株式会社山田工務店建設部門", true, 4, 4, "之印"},
                    SquareCase{"株式会社山田エンジニアリングサービス", true, 5, 4, "之印"},
                    SquareCase{"株式会社山田エンジニアリングサービス", false, 5, 4, ""},
                    SquareCase{"山田", true, 2, 2, "之印"}, SquareCase{"山田", false, 2, 1, ""},
                    SquareCase{"山", true, 1, 1, ""}, SquareCase{"山田商", false, 2, 2, ""},
                    SquareCase{"有限会社ラクス", false, 3, 3, ""}));

// Half-width, full-width, leading and trailing spaces must all drop out before layout: the glyphs
// must match the unspaced name one for one.
TEST(SquareSeal, ASpaceTakesNoCell) {
    SealRenderer renderer;
    SealDesign design;
    design.kind = SealKind::Square;
    for (const char* spaced : {"山田 商事", "山田　商事", " 山田商事 "}) {
        const SealDrawing drawn = renderer.drawing(QString::fromUtf8(spaced), design);
        const SealDrawing plain = renderer.drawing(QStringLiteral("山田商事"), design);
        ASSERT_EQ(drawn.glyphs.size(), plain.glyphs.size()) << spaced;
        for (qsizetype i = 0; i < drawn.glyphs.size(); ++i)
            EXPECT_EQ(drawn.glyphs[i].outline, plain.glyphs[i].outline) << spaced;
    }
}

TEST(SquareSeal, ReadsFromTheRightColumnDown) {
    // 一 is flat, 四 boxy: 一 first, at the top of the right column, 四 last, at the bottom of
    // the left.
    const QImage seal = draw(SealKind::Square, QStringLiteral("一二三四"));
    const InkComponents ink(seal);
    const int frame = largest(ink);
    QRect first;
    QRect last;
    for (std::size_t i = 0; i < ink.components().size(); ++i) {
        if (int(i) == frame)
            continue;
        const QRect box = ink.components()[i].box;
        // Boxes are merged with |= per quadrant, so a character made of several pieces is measured
        // whole; an empty QRect leaves the other operand unchanged.
        if (box.center().x() > seal.width() / 2 && box.center().y() < seal.height() / 2)
            first |= box;
        if (box.center().x() < seal.width() / 2 && box.center().y() > seal.height() / 2)
            last |= box;
    }
    // The top-right character must be over four times as wide as it is tall, and the bottom-left
    // one more than half as tall as it is wide; only the right reading order gives both.
    EXPECT_LT(first.height() * 4, first.width());
    EXPECT_GT(last.height() * 2, last.width());
}

TEST(SquareSeal, TooManyCharactersForThePictureAreAnError) {
    // Forty characters cannot be laid out in a 16-pixel picture, so render must throw
    // TextDoesNotFit.
    EXPECT_THROW(draw(SealKind::Square, QString(40, QChar(u'山')), true, {}, 16), TextDoesNotFit);
}

class RoundSealOf : public testing::TestWithParam<const char*> {};

TEST_P(RoundSealOf, HasTwoConcentricRingsTheNameBetweenAndTheTitleInside) {
    const QImage seal = draw(SealKind::Round, QString::fromUtf8(GetParam()));
    EXPECT_EQ(seal.width(), seal.height());
    const InkComponents ink(seal);
    // Up from the bottom, below the middle: the outer ring, then the inner one; the name leaves
    // the bottom free.
    const int x = seal.width() / 2;
    std::vector<int> rings;
    // Walks from the bottom row up to just below the middle and records each piece when it differs
    // from the last one met; the first two recorded are taken as the outer and inner rings.
    for (int y = seal.height() - 1; y > seal.height() / 2; --y) {
        const int piece = ink.at(x, y);
        if (piece >= 0 && (rings.empty() || rings.back() != piece))
            rings.push_back(piece);
    }
    ASSERT_GE(rings.size(), 2u);
    const InkComponents::Component& outer = ink.components()[rings[0]];
    const InkComponents::Component& inner = ink.components()[rings[1]];
    for (const InkComponents::Component* ring : {&outer, &inner}) {
        // Both rings must be centred on the picture and as wide as they are tall, within 2 pixels.
        EXPECT_NEAR(ring->box.center().x(), seal.width() / 2.0, 2);
        EXPECT_NEAR(ring->box.center().y(), seal.height() / 2.0, 2);
        EXPECT_NEAR(ring->box.width(), ring->box.height(), 2);
    }
    // Every pixel of the inner ring must be nearer the centre than every pixel of the outer ring,
    // so the rings are concentric with paper between them.
    EXPECT_LT(inner.farthest, outer.nearest);
    // Each other piece is a character between the rings, or of the title inside the inner one.
    double fromAngle = 360;
    double toAngle = -360;
    int title = 0;
    for (std::size_t i = 0; i < ink.components().size(); ++i) {
        if (int(i) == rings[0] || int(i) == rings[1])
            continue;
        const InkComponents::Component& piece = ink.components()[i];
        // A piece lying wholly within the inner ring's nearest radius counts towards the title;
        // draw() is called with no title here, yet at least six such pieces are expected.
        if (piece.farthest < inner.nearest) {
            ++title;
            continue;
        }
        EXPECT_GT(piece.nearest, inner.farthest);
        EXPECT_LT(piece.farthest, outer.nearest);
        const QPointF at = QPointF(piece.box.center()) - ink.centre();
        // The angle is measured from straight up and grows clockwise, since y grows downward: a
        // piece directly right of the centre gives atan2(r, 0) = 90, and one directly left gives
        // -90.
        const double angle = std::atan2(at.x(), -at.y()) * 180 / M_PI;
        fromAngle = std::min(fromAngle, angle);
        toAngle = std::max(toAngle, angle);
    }
    EXPECT_GE(title, 6);
    // The name goes round the top and down the sides.
    EXPECT_LT(fromAngle, -80);
    EXPECT_GT(toAngle, 80);
}

INSTANTIATE_TEST_SUITE_P(Names, RoundSealOf,
                         testing::Values("山田商事", "株式会社山田商事",
                                         "株式会社山田エンジニアリングサービス",
                                         "一般社団法人日本印鑑協会東京支部"));

// A title and the number of characters expected in each of its columns.
struct TitleCase {
    const char* title;
    std::vector<int> columns; // the characters of each column, from the right
};

class RoundSealTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(RoundSealTitle, StandsInColumnsAsEvenAsItsLengthAllows) {
    const QString title = QString::fromUtf8(GetParam().title);
    const std::vector<int>& expected = GetParam().columns;
    // The layout functions are checked against the table before the drawing is; e.g. seven
    // characters give columns of 3, 2 and 2.
    const int columns = RoundSealLayout::titleColumnsFor(title.size());
    ASSERT_EQ(columns, int(expected.size()));
    for (int column = 0; column < columns; ++column)
        EXPECT_EQ(RoundSealLayout::titleRowsIn(column, columns, title.size()), expected[column]);
    // In the drawing: the title's characters (the last of its glyphs) in as many columns from
    // the right, each centred in the seal's height.
    SealRenderer renderer;
    SealDesign design;
    design.kind = SealKind::Round;
    design.title = title;
    const SealDrawing drawing = renderer.drawing(QStringLiteral("山田商事"), design);
    std::vector<std::vector<QRectF>> found; // the characters' boxes of each column
    // The title's glyphs are the last title.size() glyphs of the drawing, in order. A new column
    // starts when a box's centre lies more than half its width from the first box of the current
    // column.
    for (qsizetype i = drawing.glyphs.size() - title.size(); i < drawing.glyphs.size(); ++i) {
        const QRectF box = drawing.glyphs[i].inkBounds();
        if (found.empty() ||
            std::abs(found.back().front().center().x() - box.center().x()) > box.width() / 2)
            found.push_back({});
        found.back().push_back(box);
    }
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t column = 0; column < found.size(); ++column) {
        EXPECT_EQ(int(found[column].size()), expected[column]);
        if (column > 0) {
            // Columns must follow from right to left.
            EXPECT_LT(found[column].front().center().x(), found[column - 1].front().center().x());
        }
        const qreal top = found[column].front().top();
        const qreal bottom = found[column].back().bottom();
        // The midpoint from a column's first top to its last bottom must lie within 3% of the
        // seal's height of mid-height.
        EXPECT_NEAR((top + bottom) / 2, drawing.box.height() / 2.0, drawing.box.height() * 0.03);
    }
}

INSTANTIATE_TEST_SUITE_P(Titles, RoundSealTitle,
                         testing::Values(TitleCase{"印", {1}}, TitleCase{"社印", {2}},
                                         TitleCase{"代表印", {3}}, TitleCase{"代表者印", {2, 2}},
                                         TitleCase{"代表社員印", {2, 2, 1}},
                                         TitleCase{"代表取締役印", {2, 2, 2}},
                                         TitleCase{"代表取締役社長", {3, 2, 2}},
                                         TitleCase{"代表取締役社長印", {3, 3, 2}},
                                         TitleCase{"代表取締役会長之印", {3, 3, 3}},
                                         TitleCase{"代表取締役副社長之印", {3, 3, 2, 2}}));

TEST(RoundSeal, ANameTooLongToGoRoundIsAnError) {
    // A 200-character name cannot go round the ring, so TextDoesNotFit must be thrown.
    EXPECT_THROW(draw(SealKind::Round, QString(200, QChar(u'山'))), TextDoesNotFit);
}

} // namespace
