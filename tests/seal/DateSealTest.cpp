/*
 * Checks date seals. It covers the text dateSealText writes in each date style across era changes,
 * which days the era styles can write, and the three-tier layout of rendered seals, read back
 * through InkComponents and tiersOf. When tesseract is on the path, it also checks that OCR reads
 * back the printed date's digits. Every render is given a fixed today, so results never depend on
 * the clock. DateSealOf draws a seal from its parameters' typeface, style and day; DateSealRead
 * reuses that drawing for the OCR test and has its own cases.
 */
#include "seal/SealDate.h"
#include "seal/SealRenderer.h"
#include "tests/seal/DateTiers.h"
#include "tests/seal/InkComponents.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Passed to the renderer as the current day and used as a case date, so no test reads the system
// clock.
const QDate Today(2026, 12, 17);

// 18 mm at 600 dpi.
constexpr int Height = 425;

// A day, a style, and the text dateSealText must write for them.
struct EraCase {
    QDate date;
    DateStyle style;
    const char* text;
};

class DateText : public testing::TestWithParam<EraCase> {};

TEST_P(DateText, IsWrittenInItsStyle) {
    EXPECT_EQ(dateSealText(GetParam().date, GetParam().style), QString::fromUtf8(GetParam().text));
}

// The cases straddle era changes. An era's first year is written as a kanji in EraKanji but as 1
// in Era, and Short keeps a two-digit year's leading zero.
INSTANTIATE_TEST_SUITE_P(
    StylesAndEras, DateText,
    testing::Values(EraCase{Today, DateStyle::Western, "2026.12.17"},
                    EraCase{Today, DateStyle::Short, "26.12.17"},
                    EraCase{Today, DateStyle::Era, "R8.12.17"},
                    EraCase{Today, DateStyle::EraKanji, "令和8.12.17"},
                    EraCase{QDate(2019, 4, 30), DateStyle::Era, "H31.4.30"},
                    EraCase{QDate(2019, 4, 30), DateStyle::EraKanji, "平成31.4.30"},
                    EraCase{QDate(2019, 5, 1), DateStyle::Era, "R1.5.1"},
                    EraCase{QDate(2019, 5, 1), DateStyle::EraKanji, "令和元.5.1"},
                    EraCase{QDate(1989, 1, 7), DateStyle::EraKanji, "昭和64.1.7"},
                    EraCase{QDate(1989, 1, 8), DateStyle::EraKanji, "平成元.1.8"},
                    EraCase{QDate(2005, 3, 9), DateStyle::Short, "05.3.9"},
                    EraCase{QDate(1873, 1, 1), DateStyle::Era, "M6.1.1"},
                    EraCase{QDate(1873, 1, 1), DateStyle::EraKanji, "明治6.1.1"},
                    EraCase{QDate(1926, 12, 25), DateStyle::EraKanji, "昭和元.12.25"},
                    EraCase{QDate(645, 7, 17), DateStyle::Western, "645.7.17"}));

// The era styles write the days since Japan took up the Gregorian calendar: before 1873 its
// calendar was lunisolar, and no era's year, month and day were those a seal would print.
TEST(DateText, TheEraStylesBeginIn1873) {
    // Both era styles must refuse any day before the first they can write, and dateSealText must
    // throw std::domain_error for it; Western and Short write even very early days.
    for (const DateStyle style : {DateStyle::Era, DateStyle::EraKanji}) {
        EXPECT_TRUE(writesDate(style, QDate(1873, 1, 1)));
        for (const QDate& day : {QDate(1872, 12, 31), QDate(1868, 10, 23), QDate(645, 1, 1),
                                 QDate(644, 12, 31), QDate(100, 6, 15)}) {
            EXPECT_FALSE(writesDate(style, day)) << day.toString(Qt::ISODate).toStdString();
            EXPECT_THROW(dateSealText(day, style), std::domain_error);
        }
    }
    for (const DateStyle style : {DateStyle::Western, DateStyle::Short})
        EXPECT_TRUE(writesDate(style, QDate(100, 6, 15)));
    EXPECT_EQ(firstEraDay(), QDate(1873, 1, 1));
}

// Keeps only digit characters, so an era name, full stops and stray marks drop out before strings
// are compared.
QString digitsOf(const QString& text) {
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
    }
    return digits;
}

// What tesseract reads in `picture`, digits and full stops only; empty when it is not there.
QString ocr(const QImage& picture) {
    const QString tesseract = QStandardPaths::findExecutable(QStringLiteral("tesseract"));
    // An empty result stands for nothing read.
    if (tesseract.isEmpty())
        return {};
    QTemporaryDir dir;
    // The directory and the PNG in it are removed when `dir` goes out of scope, which happens
    // after tesseract has run.
    const QString file = dir.filePath(QStringLiteral("date.png"));
    picture.save(file);
    QProcess process;
    // Page segmentation mode 7 reads the picture as a single line of text, and the whitelist
    // limits the output to digits and full stops.
    process.start(tesseract,
                  {file, QStringLiteral("stdout"), QStringLiteral("--psm"), QStringLiteral("7"),
                   QStringLiteral("-c"), QStringLiteral("tessedit_char_whitelist=0123456789.")});
    // Waits up to 60 seconds; whatever standard output holds by then is returned, which is empty
    // if tesseract failed or printed nothing.
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

struct SealCase {
    SealTypeface face;
    DateStyle style;
    QDate day;
};

// A fixture shared by both parameterised suites; draw() builds a date seal from the parameters,
// with the given top text and name.
class DateSealOf : public testing::TestWithParam<SealCase> {
protected:
    QImage draw(const QString& top, const QString& name) {
        SealStyle style;
        style.height = Height;
        style.design.kind = SealKind::Date;
        style.design.face = GetParam().face;
        style.design.dateStyle = GetParam().style;
        style.design.day = GetParam().day;
        style.design.top = top;
        SealRenderer renderer;
        // Today is passed as the current day, which the renderer uses when the design sets no day.
        return renderer.render(name, style, Today);
    }
};

TEST_P(DateSealOf, HasThreeTiersEachTextInsideItsOwnWithPaperToTheRingAndLines) {
    const QImage seal = draw(QStringLiteral("経理部"), QStringLiteral("佐々木"));
    EXPECT_EQ(seal.height(), Height);
    EXPECT_EQ(seal.width(), Height);
    const InkComponents ink(seal);
    const Tiers tiers = tiersOf(ink, seal);
    // tiersOf leaves firstLine at -1 unless it found exactly two lines.
    ASSERT_GT(tiers.firstLine, 0) << "two lines across";
    // The lines make three tiers, the middle one the tallest.
    EXPECT_NEAR(tiers.firstLine + tiers.secondLine, Height, 4);
    // The middle tier must be taller than the top tier, whose height is the first line's row.
    EXPECT_GT(tiers.secondLine - tiers.firstLine, tiers.firstLine);
    // A text touching the ring or a line would be one piece with them, and missing here.
    EXPECT_FALSE(tiers.crossesLine);
    EXPECT_FALSE(tiers.top.isEmpty());
    EXPECT_FALSE(tiers.middle.isEmpty());
    EXPECT_FALSE(tiers.bottom.isEmpty());
    // The date is the largest text.
    EXPECT_GT(tiers.middle.height(), tiers.top.height());
    EXPECT_GT(tiers.middle.height(), tiers.bottom.height());
    // Each text keeps paper to the ring.
    for (const InkComponents::Component& piece : ink.components()) {
        if (!piece.touchesEdge) {
            EXPECT_LT(piece.farthest, Height / 2.0 - 0.03 * Height);
        }
    }
}

// Derives from DateSealOf for its draw(), but takes its own cases, so the OCR test runs only on
// the faces listed for it.
class DateSealRead : public DateSealOf {};

TEST_P(DateSealRead, DateDigitsReadBack) {
    if (QStandardPaths::findExecutable(QStringLiteral("tesseract")).isEmpty())
        GTEST_SKIP() << "tesseract is not installed (scripts/deps.sh installs it)";
    const QImage seal = draw(QStringLiteral("受付"), QStringLiteral("山田"));
    const Tiers tiers = tiersOf(InkComponents(seal), seal);
    ASSERT_FALSE(tiers.middle.isEmpty());
    // The date tier's box is grown by 4 pixels and copied into white paper with a 20-pixel margin
    // on every side, so tesseract gets a clear border.
    const QRect around = tiers.middle.adjusted(-4, -4, 4, 4);
    QImage date(around.size() + QSize(40, 40), QImage::Format_RGB32);
    date.fill(Qt::white);
    for (int y = 0; y < around.height(); ++y)
        for (int x = 0; x < around.width(); ++x)
            date.setPixel(x + 20, y + 20, seal.pixel(around.left() + x, around.top() + y));
    // Only digits are compared, so full stops and era names do not matter.
    const QString expected = digitsOf(dateSealText(GetParam().day, GetParam().style));
    const QString read = digitsOf(ocr(date));
    // The era's name, where it is written, is no digit; its digits come after it.
    EXPECT_TRUE(read.endsWith(expected)) << read.toStdString() << " for " << expected.toStdString();
}

// These cases run only the tiers test, the only TEST_P declared on DateSealOf itself.
INSTANTIATE_TEST_SUITE_P(
    FacesAndStyles, DateSealOf,
    testing::Values(SealCase{SealTypeface::Gyosho, DateStyle::Western, Today},
                    SealCase{SealTypeface::Gyosho, DateStyle::Short, Today},
                    SealCase{SealTypeface::Gyosho, DateStyle::Era, Today},
                    SealCase{SealTypeface::Gyosho, DateStyle::EraKanji, Today},
                    SealCase{SealTypeface::Kaisho, DateStyle::Western, QDate(2019, 4, 30)},
                    SealCase{SealTypeface::Kaisho, DateStyle::Era, QDate(2019, 5, 1)},
                    SealCase{SealTypeface::Mincho, DateStyle::Short, QDate(2019, 5, 1)},
                    SealCase{SealTypeface::Mincho, DateStyle::EraKanji, QDate(2019, 5, 1)}));

// The date seal's own face and Mincho; the brush face's digits are too free for a reader.
INSTANTIATE_TEST_SUITE_P(
    FacesAndStyles, DateSealRead,
    testing::Values(SealCase{SealTypeface::Kaisho, DateStyle::Western, Today},
                    SealCase{SealTypeface::Kaisho, DateStyle::Short, Today},
                    SealCase{SealTypeface::Kaisho, DateStyle::Era, QDate(2019, 4, 30)},
                    SealCase{SealTypeface::Kaisho, DateStyle::EraKanji, QDate(2019, 5, 1)},
                    SealCase{SealTypeface::Kaisho, DateStyle::Era, QDate(2019, 5, 1)},
                    SealCase{SealTypeface::Kaisho, DateStyle::EraKanji, Today},
                    SealCase{SealTypeface::Mincho, DateStyle::Western, QDate(2019, 4, 30)},
                    SealCase{SealTypeface::Mincho, DateStyle::Short, QDate(2019, 5, 1)},
                    SealCase{SealTypeface::Mincho, DateStyle::Era, Today},
                    SealCase{SealTypeface::Mincho, DateStyle::EraKanji, QDate(2019, 4, 30)}));

// A drawing with no design day made at today must match one whose day is set to today but is made
// with a different current day.
TEST(DateSeal, DateIsTodaysUnlessADayIsGiven) {
    SealRenderer renderer;
    SealDesign design;
    design.kind = SealKind::Date;
    const SealDrawing today = renderer.drawing(QStringLiteral("山田"), design, Today);
    design.day = Today;
    const SealDrawing given = renderer.drawing(QStringLiteral("山田"), design, QDate(2001, 2, 3));
    ASSERT_EQ(today.glyphs.size(), given.glyphs.size());
    for (qsizetype i = 0; i < today.glyphs.size(); ++i)
        EXPECT_EQ(today.glyphs[i].outline, given.glyphs[i].outline);
    // A day one later must change the outline of the glyph third from the end, showing that the
    // set day reaches the drawing.
    design.day = QDate(2026, 12, 18);
    const SealDrawing other = renderer.drawing(QStringLiteral("山田"), design, Today);
    EXPECT_NE(other.glyphs[other.glyphs.size() - 3].outline,
              today.glyphs[today.glyphs.size() - 3].outline);
}

} // namespace
