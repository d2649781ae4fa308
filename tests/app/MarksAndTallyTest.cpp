// Seals where the paper asks for them, as `inkan stamp` places them and pdftoppm shows them: on a
// form's seal marks, across the joins of pages as 契印, on many documents in one call, and in ink
// that lets the print under it show.
#include "tests/app/CommandLineRun.h"
#include "tests/support/PdfFixtures.h"
#include "tests/support/StampedFile.h"

#include "document/PageFrame.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPdfWriter>

namespace {

constexpr int Dpi = 150;
constexpr double A4Width = 595.276;
constexpr double A4Height = 841.89;

using pdffixtures::Line;
using pdffixtures::writeForm;

// Where the middle of the full-width character that begins `advance` points into a line lies on
// the page as shown, in millimetres: a 14-point character's box runs from its baseline up 12.3
// points and down 1.7 in IPAGothic, whose full-width characters are 14 points wide and spaces 7.
QPointF shownCentreOf(const Line& line, double advance, const document::PageFrame& frame) {
    const QPointF user(line.baseline.x() + advance + 7, A4Height - (line.baseline.y() - 5.3));
    return frame.shownToUser().inverted().map(user);
}

// The centres of the red seals on a rendering, in millimetres: the middles of the separate red
// blobs, from left to right and top to bottom.
std::vector<QPointF> sealCentres(const QImage& page) {
    const auto red = [&page](int x, int y) {
        const QRgb p = page.pixel(x, y);
        return qRed(p) > 180 && qGreen(p) < 150 && qBlue(p) < 150;
    };
    std::vector<QRect> boxes;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            if (!red(x, y))
                continue;
            const QRect here(x - 20, y - 20, 41, 41);
            auto near = std::find_if(boxes.begin(), boxes.end(),
                                     [&](const QRect& box) { return box.intersects(here); });
            if (near == boxes.end())
                boxes.push_back(QRect(x, y, 1, 1));
            else
                *near = near->united(QRect(x, y, 1, 1));
        }
    std::vector<QPointF> centres;
    for (const QRect& box : boxes)
        centres.push_back(QRectF(box).center() * 25.4 / Dpi);
    return centres;
}

class Marks : public CommandLine {
protected:
    QString form = path(QStringLiteral("申請書.pdf"));
    QString out = path(QStringLiteral("申請書_押印.pdf"));
    const std::vector<Line> formLines = {{{100, 120}, QStringLiteral("氏名 山田太郎 ㊞")},
                                         {{100, 220}, QStringLiteral("担当者 （印）")},
                                         {{100, 320}, QStringLiteral("承認")},
                                         {{400, 320}, QStringLiteral("印")}};
};

// ㊞, （印） and a 印 standing alone take a seal each, centred within a millimetre on the mark, on
// pages of every turn and with a crop box.
TEST_F(Marks, EachMarkTakesASealCentredOnIt) {
    const struct {
        int rotate;
        std::optional<QRectF> crop;
    } pages[] = {{0, std::nullopt},
                 {90, QRectF(40, 30, 500, 780)},
                 {180, std::nullopt},
                 {270, QRectF(20, 20, 560, 800)}};
    for (const auto& c : pages) {
        SCOPED_TRACE(c.rotate);
        writeForm(form, formLines);
        stampedfile::turnAndCrop(form, c.rotate, c.crop);
        const Result result = run({QStringLiteral("stamp"), form, QStringLiteral("山田"),
                                   QStringLiteral("--mark"), QStringLiteral("--force")});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        const document::PageFrame frame =
            document::pageFrame(QRectF(0, 0, A4Width, A4Height), c.crop, c.rotate);
        // ㊞ after 氏名, a space, 山田太郎 and a space; 印 after 担当者, a space and （.
        const std::vector<QPointF> expected = {shownCentreOf(formLines[0], 98, frame),
                                               shownCentreOf(formLines[1], 63, frame),
                                               shownCentreOf(formLines[3], 0, frame)};
        const std::vector<QPointF> found = sealCentres(stampedfile::rendered(out, 1, Dpi));
        ASSERT_EQ(found.size(), expected.size());
        for (const QPointF& mark : expected) {
            const auto nearest = std::min_element(
                found.begin(), found.end(), [&mark](const QPointF& a, const QPointF& b) {
                    return QLineF(a, mark).length() < QLineF(b, mark).length();
                });
            EXPECT_LT(QLineF(*nearest, mark).length(), 1.0)
                << mark.x() << ',' << mark.y() << " found " << nearest->x() << ',' << nearest->y();
        }
    }
}

TEST_F(Marks, AMarkTextOfTheUsersOwnIsFoundInstead) {
    writeForm(form, formLines);
    const Result result =
        run({QStringLiteral("stamp"), form, QStringLiteral("山田"), QStringLiteral("--mark"),
             QStringLiteral("--mark-text"), QStringLiteral("承認")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const document::PageFrame frame =
        document::pageFrame(QRectF(0, 0, A4Width, A4Height), std::nullopt, 0);
    const std::vector<QPointF> found = sealCentres(stampedfile::rendered(out, 1, Dpi));
    ASSERT_EQ(found.size(), 1u);
    // The middle of the two characters 承認.
    const QPointF mark =
        (shownCentreOf(formLines[2], 0, frame) + shownCentreOf(formLines[2], 14, frame)) / 2;
    EXPECT_LT(QLineF(found[0], mark).length(), 1.0);
}

TEST_F(Marks, ADocumentWithoutAMarkIsRefusedAndNothingWritten) {
    writeForm(form, {{{100, 120}, QStringLiteral("氏名 山田太郎")}});
    const Result result =
        run({QStringLiteral("stamp"), form, QStringLiteral("山田"), QStringLiteral("--mark")});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("印鑑を押す印"))) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

// The halves of each 契印 meet across the join as the pages lie side by side, and make one seal
// of its true size.
TEST_F(Marks, TallyHalvesMeetAcrossEachJoin) {
    const struct {
        const char* binding;
        bool sideBySide; // pages side by side, or one above the next
        bool reversed;   // the later page on the left
    } cases[] = {{"left", true, false}, {"right", true, true}, {"top", false, false}};
    const QString contract = path(QStringLiteral("契約書.pdf"));
    testfiles::writeBytes(contract, pdffixtures::document({{}, {}, {}}, pdffixtures::Xref::Table));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.binding);
        const Result result = run({QStringLiteral("stamp"), contract, QStringLiteral("山田"),
                                   QStringLiteral("--tally"), QStringLiteral("--binding"),
                                   QString::fromLatin1(c.binding), QStringLiteral("--force")});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        const QString copy = path(QStringLiteral("契約書_押印.pdf"));
        for (int join = 1; join <= 2; ++join) {
            QImage first = stampedfile::rendered(copy, join, Dpi);
            QImage second = stampedfile::rendered(copy, join + 1, Dpi);
            if (c.reversed)
                std::swap(first, second);
            // The pages laid out as the binding has them.
            QImage both(c.sideBySide ? first.width() + second.width() : first.width(),
                        c.sideBySide ? first.height() : first.height() + second.height(),
                        QImage::Format_RGB32);
            both.fill(Qt::white);
            QPainter painter(&both);
            painter.drawImage(0, 0, first);
            painter.drawImage(c.sideBySide ? first.width() : 0, c.sideBySide ? 0 : first.height(),
                              second);
            painter.end();
            // Round the join alone: a middle page has the half of the next join at its other edge.
            const int joinPixel = c.sideBySide ? first.width() : first.height();
            const int reach = int(15 / 25.4 * Dpi);
            const QRect around = c.sideBySide
                                     ? QRect(joinPixel - reach, 0, 2 * reach, both.height())
                                     : QRect(0, joinPixel - reach, both.width(), 2 * reach);
            const std::optional<QRectF> ink = stampedfile::redInk(both.copy(around), Dpi);
            ASSERT_TRUE(ink);
            // One seal: as high as the usual 12 mm, its middle on the join.
            EXPECT_NEAR(ink->height(), 12, 0.3);
            const double middle = c.sideBySide ? ink->center().x() : ink->center().y();
            EXPECT_NEAR(middle, reach * 25.4 / Dpi, 0.3);
            // Each half's edge at the join spans the same stretch on both sides (within 0.2 mm).
            const auto inkAlong = [&](const QImage& image, int line) {
                int from = -1, to = -1;
                const int length = c.sideBySide ? image.height() : image.width();
                for (int i = 0; i < length; ++i) {
                    const QRgb p = c.sideBySide ? image.pixel(line, i) : image.pixel(i, line);
                    if (qRed(p) > 180 && qGreen(p) < 150) {
                        if (from < 0)
                            from = i;
                        to = i;
                    }
                }
                return std::pair{from, to};
            };
            const auto [a0, a1] =
                inkAlong(first, (c.sideBySide ? first.width() : first.height()) - 1);
            const auto [b0, b1] = inkAlong(second, 0);
            ASSERT_GE(a0, 0);
            ASSERT_GE(b0, 0);
            EXPECT_LE(std::abs(a0 - b0) * 25.4 / Dpi, 0.2);
            EXPECT_LE(std::abs(a1 - b1) * 25.4 / Dpi, 0.2);
        }
    }
}

// Many documents in one call: each stamped into the folder, a failure reported beside its
// document, the others written.
TEST_F(Marks, ManyDocumentsAreStampedInOneCall) {
    QDir(work).mkdir(QStringLiteral("in"));
    QDir(work).mkdir(QStringLiteral("out"));
    QStringList documents;
    for (int i = 1; i <= 12; ++i) {
        const QString doc = path(QStringLiteral("in/請求書%1.pdf").arg(i));
        testfiles::writeBytes(doc, i == 5 ? QByteArray("not a PDF")
                                          : pdffixtures::document({{}}, pdffixtures::Xref::Table));
        documents.push_back(doc);
    }
    const Result result =
        run(QStringList{QStringLiteral("stamp"), QStringLiteral("--name"),
                        QStringLiteral("株式会社山田商事"), QStringLiteral("--kind"),
                        QStringLiteral("square")} +
            documents + QStringList{QStringLiteral("-o"), path(QStringLiteral("out"))});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains(documents[4])) << result.err.toStdString();
    EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
    const QStringList copies = testfiles::entriesOf(path(QStringLiteral("out")));
    EXPECT_EQ(copies.size(), 11);
    EXPECT_FALSE(copies.contains(QStringLiteral("請求書5_押印.pdf")));
    EXPECT_EQ(lines(result.out).size(), 11);
    for (const QString& copy : copies)
        EXPECT_EQ(stampedfile::stampsOn(path(QStringLiteral("out/")) + copy, 0).size(), 1)
            << copy.toStdString();
}

// Black print under a seal stays black: the ink multiplies with the page.
TEST_F(Marks, PrintUnderTheSealShowsThrough) {
    QPdfWriter writer(form);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    {
        QPainter painter(&writer);
        // A black bar across where the seal goes, 20 mm in from the bottom-right corner.
        painter.fillRect(QRectF(A4Width - 100, A4Height - 62, 100, 10), Qt::black);
    }
    const Result result = run({QStringLiteral("stamp"), form, QStringLiteral("山田")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    const QImage page = stampedfile::rendered(out, 1, Dpi);
    const std::optional<QRectF> ink = stampedfile::redInk(page, Dpi);
    ASSERT_TRUE(ink);
    // Inside the seal, on the bar: dark, never red.
    int dark = 0;
    int red = 0;
    const int top = int((A4Height - 61) / 72 * Dpi);
    const int bottom = int((A4Height - 53) / 72 * Dpi);
    for (int y = top; y < bottom; ++y)
        for (int x = int(ink->left() / 25.4 * Dpi); x < int(ink->right() / 25.4 * Dpi); ++x) {
            const QRgb p = page.pixel(x, y);
            dark += qRed(p) < 80 && qGreen(p) < 80 && qBlue(p) < 80;
            red += qRed(p) > 150 && qGreen(p) < 100;
        }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(red, 0);
    EXPECT_TRUE(testfiles::contentsOf(out).contains("/BM/Multiply"));
}

// Wrong command lines: status 2, the option named.
TEST_F(Marks, WrongPlacesAreUsageErrorsNamingTheOption) {
    writeForm(form, formLines);
    const QString single = path(QStringLiteral("一枚.pdf"));
    testfiles::writeBytes(single, pdffixtures::document({{}}, pdffixtures::Xref::Table));
    const struct {
        QStringList arguments;
        const char* named;
    } cases[] = {
        {{form, QStringLiteral("山田"), QStringLiteral("--mark"), QStringLiteral("--mark-text"),
          QString()},
         "--mark-text"},
        {{form, QStringLiteral("山田"), QStringLiteral("--mark"), QStringLiteral("--mark-text"),
          QStringLiteral("承\t認")},
         "--mark-text"},
        {{form, QStringLiteral("山田"), QStringLiteral("--mark"), QStringLiteral("--at"),
          QStringLiteral("10,10")},
         "--at"},
        {{form, QStringLiteral("山田"), QStringLiteral("--mark-text"), QStringLiteral("承認")},
         "--mark-text"},
        {{single, QStringLiteral("山田"), QStringLiteral("--tally")}, "--tally"},
        {{form, QStringLiteral("山田"), QStringLiteral("--binding"), QStringLiteral("left")},
         "--binding"},
        {{form, QStringLiteral("山田"), QStringLiteral("--tally"), QStringLiteral("--binding"),
          QStringLiteral("middle")},
         "--binding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const Result result = run(QStringList{QStringLiteral("stamp")} + c.arguments);
        EXPECT_EQ(result.status, 2) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromLatin1(c.named))) << result.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));
}

} // namespace
