// The stamp's appearance drawn back: the seal's outlines written as PDF paths look as the seal
// the renderer draws, upright on a page of any turn.
#include "document/SealAppearance.h"
#include "seal/SealRenderer.h"
#include "tests/support/SealCoverage.h"
#include "tests/support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A one-page PDF as large as the seal's appearance, turned by `rotate`, that shows it.
QByteArray pageShowing(const QByteArray& appearance, const QSizeF& points, int rotate) {
    // The content stream only paints XObject S, which the page's resources bind to object 4, the
    // appearance; with no cm operator before Do, the appearance's own matrix and bounding box
    // alone decide where it lands on the page.
    const QByteArray draw = "/S Do";
    // Object numbers follow list order from 1: catalog 1, pages 2, page 3, appearance 4, content
    // 5, matching the references written inside the bodies.
    const QList<QByteArray> bodies = {
        "<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 " + QByteArray::number(points.width()) + ' ' +
            QByteArray::number(points.height()) + "]/Rotate " + QByteArray::number(rotate) +
            "/Resources<</XObject<</S 4 0 R>>>>/Contents 5 0 R>>",
        appearance,
        "<</Length " + QByteArray::number(draw.size()) + ">>\nstream\n" + draw + "\nendstream"};
    QByteArray pdf = "%PDF-1.7\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < bodies.size(); ++i) {
        // Each object's byte offset is taken before the object is appended, so it points at its "N
        // 0 obj" line as the xref table requires.
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + bodies[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Six entries: the head of the free list plus the five objects; each entry is twenty bytes
    // including its CRLF, e.g. offset 9 is written as 0000000009.
    pdf += "xref\n0 6\n0000000000 65535 f\r\n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n\r\n";
    return pdf + "trailer\n<</Size 6/Root 1 0 R>>\nstartxref\n" + QByteArray::number(xref) +
           "\n%%EOF\n";
}

// Renders the PDF's single page to a PNG of `size` pixels with pdftoppm, then loads it; a timeout
// or a nonzero exit gives an empty image, which the size check in the test then rejects.
QImage rendered(const QByteArray& pdf, const QSize& size) {
    QTemporaryDir dir;
    testfiles::writeBytes(dir.filePath(QStringLiteral("seal.pdf")), pdf);
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                  QStringLiteral("-scale-to-x"), QString::number(size.width()),
                  QStringLiteral("-scale-to-y"), QString::number(size.height()),
                  dir.filePath(QStringLiteral("seal.pdf")), dir.filePath(QStringLiteral("back"))});
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return {};
    // Converted to RGB32 so it can be compared pixel for pixel with the renderer's picture.
    return QImage(dir.filePath(QStringLiteral("back.png"))).convertToFormat(QImage::Format_RGB32);
}

TEST(SealAppearance, DrawnBackItIsTheSealUprightOnPagesOfEveryTurn) {
    // Names of two and three characters, so that layouts differ from seal to seal.
    for (const char* name : {"山田", "五十嵐", "佐々木"}) {
        SealRenderer renderer;
        SealStyle style;
        style.height = 360;
        const QImage picture = renderer.render(QString::fromUtf8(name), style);
        // The look is built from the same outlines the renderer drew the picture from, so any
        // mismatch comes from writing them as PDF paths.
        const document::SealLook look{renderer.drawing(QString::fromUtf8(name)), SealStyle::Red, 30,
                                      QString::fromUtf8(name)};
        for (const int rotate : {0, 90, 180, 270}) {
            SCOPED_TRACE(std::string(name) + " turned " + std::to_string(rotate));
            // A page just as large as the seal, as shown.
            const QSizeF shown = look.size();
            // On a page turned 90 or 270 degrees the user-space box is the shown size transposed,
            // so after the turn the page is exactly the seal's size; e.g. shown 20 x 30 mm gives a
            // 30 x 20 mm media box at 90.
            const QSizeF user = rotate % 180 == 0 ? shown : shown.transposed();
            const document::PageFrame frame{
                QRectF(QPointF(0, 0), user * document::PointsPerMillimetre), rotate};
            const std::optional<document::SealPlacement> placed =
                document::placeSeal(frame, QPointF(shown.width() / 2, shown.height() / 2), shown);
            ASSERT_TRUE(placed);
            const QByteArray appearance = document::sealAppearance(look, *placed);
            EXPECT_TRUE(appearance.contains("/Filter/FlateDecode"));
            // The appearance must be Flate-compressed paths, not an embedded image.
            EXPECT_FALSE(appearance.contains("/Image"));
            // pdftoppm scales the page before it turns it.
            const QImage back =
                rendered(pageShowing(appearance, placed->rect.size(), rotate),
                         rotate % 180 == 0 ? picture.size() : picture.size().transposed());
            ASSERT_EQ(back.size(), picture.size());
            const sealcoverage::InkMatch match = sealcoverage::compare(picture, back);
            // Ink coverage must lie within 7% of the renderer's and the mean pixel difference stay
            // under 0.06.
            EXPECT_NEAR(match.inkRatio, 1.0, 0.07);
            EXPECT_LT(match.meanDifference, 0.06);
        }
    }
}

} // namespace
