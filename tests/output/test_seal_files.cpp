// The files of whole seals: drawn and encoded in one call, in every format and style.
#include "PngReader.h"
#include "output/BmpWriter.h"
#include "output/JpegWriter.h"
#include "output/PngWriter.h"
#include "output/SealFile.h"
#include "output/VectorWriter.h"
#include "platform/Rounding.h"
#include "seal/SealRenderer.h"
#include "tests/support/SealCoverage.h"
#include "tests/support/TestFiles.h"

#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <zlib.h>

#include <map>

using namespace output;

namespace {

// A fixed date and locale, so the date each seal draws, and with it the pixels and bytes, are the
// same on every run.
const QDate Today(2026, 12, 17);
const QLocale Japan(QLocale::Japanese, QLocale::Japan);

// Names of one to five characters, kana, an old form drawn from another face.
const char* const Names[] = {"森", "山田", "佐々木", "さとう", "五十嵐二郎", "髙橋"};

// The 90-pixel red seal as the window has always drawn it.
QImage plainSeal(const QString& name) {
    SealRenderer renderer;
    return renderer.render(name, false, Today, Japan);
}

// The seal drawn as a picture `height` pixels high.
QImage pictureAt(const QString& name, int height) {
    SealStyle style;
    style.height = height;
    SealRenderer renderer;
    return renderer.render(name, style, Today, Japan);
}

// The oval's box of a name's seal, in working-image pixels.
SealBox boxOf(const QString& name) {
    // Renders only to read lastBox, so the box is that of this name's seal; the vector tests
    // compare page and viewBox proportions against its width over height.
    SealRenderer renderer;
    renderer.render(name, false, Today, Japan);
    return renderer.lastBox();
}

// A vector file `millimetres` high (0: none given).
QByteArray vectorFile(const QString& name, ImageFormat format, double millimetres) {
    // With 0 the tests expect drawSealFile to make the file 12 mm high.
    SealStyle style;
    style.millimetres = millimetres;
    SealRenderer renderer;
    return drawSealFile(renderer, name, format, style);
}

QByteArray fileOf(const QString& name, ImageFormat format, const SealStyle& style = {}) {
    SealRenderer renderer;
    return drawSealFile(renderer, name, format, style);
}

// With the default SealStyle, drawSealFile must give exactly the bytes the plain encoders give for
// the window's 90-pixel seal, for each name and each raster format.
TEST(SealFile, TheDefaultStyleWritesTheBytesWrittenBefore) {
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        const QImage seal = plainSeal(QString::fromUtf8(name));
        EXPECT_TRUE(fileOf(QString::fromUtf8(name), ImageFormat::Png) == encodePng(seal));
        EXPECT_TRUE(fileOf(QString::fromUtf8(name), ImageFormat::Jpeg) == encodeJpeg(seal));
        EXPECT_TRUE(fileOf(QString::fromUtf8(name), ImageFormat::Bmp) == encodeBmp(seal));
    }
}

// The rows of a picture unfiltered, deflated as the writer deflates: about the size of a seal's
// PNG stream, since a filter that spoils the likeness of a seal's rows costs bytes.
QByteArray unfilteredStream(const QImage& picture) {
    // Each row starts with a 0 byte, PNG's filter type None, then red, green and blue for each
    // pixel, so a 100-pixel-wide row takes 301 bytes.
    QByteArray rows;
    for (int y = 0; y < picture.height(); ++y) {
        rows.append('\0');
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = picture.pixel(x, y);
            rows.append(char(qRed(pixel)));
            rows.append(char(qGreen(pixel)));
            rows.append(char(qBlue(pixel)));
        }
    }
    // compressBound is zlib's largest output for that input, so compress2 cannot run short of
    // room; the array is then cut to the size compress2 reports.
    uLongf size = compressBound(uLong(rows.size()));
    QByteArray stream(qsizetype(size), Qt::Uninitialized);
    EXPECT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &size,
                        reinterpret_cast<const Bytef*>(rows.constData()), uLong(rows.size()), 7),
              Z_OK);
    stream.resize(qsizetype(size));
    return stream;
}

// At 90 and 283 pixels high, the PNG's deflated stream may be at most 2% larger than the
// unfiltered rows deflated, e.g. 5100 bytes against 5000.
TEST(SealFile, ASealsPngIsAboutAsSmallAsItsRowsDeflatedUnfiltered) {
    for (const char* name : Names) {
        for (const int height : {90, 283}) {
            SCOPED_TRACE(std::string(name) + " at " + std::to_string(height));
            const QImage picture = pictureAt(QString::fromUtf8(name), height);
            const pngreader::Png png = pngreader::read(encodePng(picture));
            ASSERT_FALSE(png.image.isNull());
            EXPECT_LE(double(png.stream.size()), 1.02 * double(unfilteredStream(picture).size()));
        }
    }
}

TEST(SealFile, RedInkAndOnlyAResolutionKeepThePictureAndRecordTheResolution) {
    SealStyle style;
    // Red ink and 300 dots per inch, with no height: the PNG must equal the plain seal encoded
    // with 300 recorded, and the BMP must decode to the plain seal. 300 / 0.0254 ≈ 11811.02 dots
    // per metre, stored as 11811.
    style.ink = *inkNamed(QStringLiteral("赤"));
    style.dotsPerInch = 300;
    const QImage seal = plainSeal(QStringLiteral("山田"));
    EXPECT_TRUE(fileOf(QStringLiteral("山田"), ImageFormat::Png, style) == encodePng(seal, {300}));
    const QImage read = QImage::fromData(fileOf(QStringLiteral("山田"), ImageFormat::Bmp, style));
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), seal);
    EXPECT_EQ(read.dotsPerMeterY(), 11811);
}

TEST(SealFile, APictureIsAsHighAsTheStyleAsksInItsInkOrWithAlpha) {
    SealStyle style;
    style.height = 283;
    style.dotsPerInch = 600;
    style.ink = SealStyle::Vermilion;
    const QImage opaque = QImage::fromData(fileOf(QStringLiteral("佐藤"), ImageFormat::Png, style));
    EXPECT_EQ(opaque.height(), 283);
    // 600 / 0.0254 ≈ 23622.05 dots per metre, stored as 23622.
    EXPECT_EQ(opaque.dotsPerMeterX(), 23622);
    // Masked to RGB so only the colour is tested; the middle of the top row lies on the ring.
    EXPECT_EQ(opaque.pixel(opaque.width() / 2, 0) & 0xFFFFFF, 0xE34234u) << "the ring's top";
    style.alpha = true;
    const QImage clear = QImage::fromData(fileOf(QStringLiteral("佐藤"), ImageFormat::Png, style));
    // Alpha must not change the size; the corner turns clear and the ring's top stays vermilion
    // with 0xFF in the alpha byte.
    ASSERT_EQ(clear.size(), opaque.size());
    EXPECT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(qAlpha(clear.pixel(0, 0)), 0) << "the paper outside the ring";
    EXPECT_EQ(clear.pixel(clear.width() / 2, 0), 0xFFE34234u) << "the ring's top";
}

// The seal's outlines rendered back as a picture `size` large, on clear paper.
QImage renderedSvg(const QByteArray& svg, const QSize& size) {
    QSvgRenderer renderer(svg);
    // Painted on premultiplied ARGB, then converted so pixel() returns colours not scaled by
    // alpha.
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    painter.end();
    return picture.convertToFormat(QImage::Format_ARGB32);
}

struct SvgFacts {
    QString width, height, viewBox;
    // mutable so operator[] works on the tests' const SvgFacts; a name never seen is inserted with
    // 0.
    mutable std::map<QString, int> elements; // how many of each
    QStringList fills;
};

// Counts every start element by name and keeps the root svg's width, height and viewBox; each
// fill, from any element, is lower-cased so #E34234 and #e34234 compare equal. An XML error fails
// the calling test.
SvgFacts readSvg(const QByteArray& svg) {
    SvgFacts facts;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = xml.name().toString();
        ++facts.elements[name];
        const QXmlStreamAttributes attributes = xml.attributes();
        if (name == QLatin1String("svg")) {
            facts.width = attributes.value(QLatin1String("width")).toString();
            facts.height = attributes.value(QLatin1String("height")).toString();
            facts.viewBox = attributes.value(QLatin1String("viewBox")).toString();
        }
        if (attributes.hasAttribute(QLatin1String("fill")))
            facts.fills.append(attributes.value(QLatin1String("fill")).toString().toLower());
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return facts;
}

// A length such as "12.00mm" gives 12; chopped(2) removes the unit.
double millimetresOf(const QString& length) {
    EXPECT_TRUE(length.endsWith(QLatin1String("mm"))) << length.toStdString();
    return length.chopped(2).toDouble();
}

// For 0, the default, and 20 mm: the height must be 12 or 20 mm to within 0.005, the width that
// times the box's width over height, and the viewBox must start at 0 0 with the box's proportions.
TEST(SealFile, AnSvgHoldsPathsOnlyAndStatesItsSizeInMillimetres) {
    for (const double millimetres : {0.0, 20.0}) {
        SCOPED_TRACE(millimetres);
        const QByteArray svg = vectorFile(QStringLiteral("山田"), ImageFormat::Svg, millimetres);
        const SvgFacts facts = readSvg(svg);
        const SealBox box = boxOf(QStringLiteral("山田"));
        const double height = millimetres > 0 ? millimetres : 12;
        EXPECT_NEAR(millimetresOf(facts.height), height, 0.005);
        EXPECT_NEAR(millimetresOf(facts.width), height * box.width() / box.height(), 0.01);
        const QStringList viewBox = facts.viewBox.split(QLatin1Char(' '));
        ASSERT_EQ(viewBox.size(), 4) << facts.viewBox.toStdString();
        EXPECT_EQ(viewBox[0].toDouble(), 0);
        EXPECT_EQ(viewBox[1].toDouble(), 0);
        EXPECT_NEAR(viewBox[2].toDouble() / viewBox[3].toDouble(),
                    double(box.width()) / box.height(), 0.002);
        // Two characters and the ring, at least; nothing but outlines.
        EXPECT_GE(facts.elements[QStringLiteral("path")], 3);
        // Raster, text, rectangle or reused elements would not be plain outlines, so each must
        // occur zero times; count avoids the insertion operator[] would make.
        for (const char* refused : {"image", "text", "rect", "use", "foreignObject"})
            EXPECT_EQ(facts.elements.count(QString::fromLatin1(refused)), 0u) << refused;
        EXPECT_FALSE(svg.contains("data:image")) << "no picture inside";
    }
}

TEST(SealFile, AnSvgRenderedBackMatchesThePictureSeal) {
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        const QByteArray svg = fileOf(QString::fromUtf8(name), ImageFormat::Svg);
        // At 90 pixels, against the seal as the window draws it. Thickened strokes (every
        // character of 五十嵐二郎) come out a little heavier: a viewer lays the outline's stroke
        // over its filled edge.
        const QImage picture = plainSeal(QString::fromUtf8(name));
        const sealcoverage::InkMatch small =
            sealcoverage::compare(picture, renderedSvg(svg, picture.size()));
        EXPECT_NEAR(small.inkRatio, 1.0, 0.12);
        EXPECT_LT(small.meanDifference, 0.1);
        // At a print size, against the picture drawn at that size.
        const QImage large = pictureAt(QString::fromUtf8(name), 360);
        const sealcoverage::InkMatch match =
            sealcoverage::compare(large, renderedSvg(svg, large.size()));
        EXPECT_NEAR(match.inkRatio, 1.0, 0.03);
        EXPECT_LT(match.meanDifference, 0.03);
    }
}

// Every fill is the ink's colour or none, and at least one is the ink. Rendered back at 100 by 90,
// each pixel at least half opaque must be within 2 of E3 42 34 per channel; over 500 such pixels
// show there is ink to check.
TEST(SealFile, AnSvgIsInTheStylesInkOnClearGround) {
    SealStyle style;
    style.ink = SealStyle::Vermilion;
    const QByteArray svg = fileOf(QStringLiteral("森"), ImageFormat::Svg, style);
    const SvgFacts facts = readSvg(svg);
    for (const QString& fill : facts.fills)
        EXPECT_TRUE(fill == QLatin1String("#e34234") || fill == QLatin1String("none"))
            << fill.toStdString();
    EXPECT_TRUE(facts.fills.contains(QStringLiteral("#e34234")));
    const QImage back = renderedSvg(svg, QSize(100, 90));
    EXPECT_EQ(qAlpha(back.pixel(0, 0)), 0) << "the corner outside the ring is clear";
    int inked = 0;
    for (int y = 0; y < back.height(); ++y) {
        for (int x = 0; x < back.width(); ++x) {
            const QRgb pixel = back.pixel(x, y);
            if (qAlpha(pixel) < 128)
                continue;
            ++inked;
            EXPECT_NEAR(qRed(pixel), 0xE3, 2);
            EXPECT_NEAR(qGreen(pixel), 0x42, 2);
            EXPECT_NEAR(qBlue(pixel), 0x34, 2);
        }
    }
    EXPECT_GT(inked, 500);
}

struct PdfFacts {
    QList<double> mediaBox;
    int pages = 0;
    bool images = false;
    bool fonts = false;
};

PdfFacts readPdf(const QByteArray& pdf) {
    // Latin-1 maps every byte to one character, so the regexes see the file as it is, matching
    // only what appears there literally: the first MediaBox's four numbers, pages counted by /Type
    // /Page, where \b keeps /Pages out, and whether any image or font object appears.
    PdfFacts facts;
    const QString text = QString::fromLatin1(pdf);
    const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)"));
    const QRegularExpressionMatch box = mediaBox.match(text);
    if (box.hasMatch()) {
        for (int i = 1; i <= 4; ++i)
            facts.mediaBox.append(box.captured(i).toDouble());
    }
    facts.pages = int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));
    facts.images = text.contains(QRegularExpression(QStringLiteral("/Subtype\\s*/Image")));
    facts.fonts = text.contains(QRegularExpression(QStringLiteral("/Type\\s*/Font")));
    return facts;
}

TEST(SealFile, APdfPageIsTheSealsExactBoxWithNoPictureInside) {
    for (const double millimetres : {0.0, 15.0}) {
        SCOPED_TRACE(millimetres);
        const QByteArray pdf = vectorFile(QStringLiteral("五十嵐"), ImageFormat::Pdf, millimetres);
        ASSERT_TRUE(pdf.startsWith("%PDF-"));
        const PdfFacts facts = readPdf(pdf);
        const SealBox box = boxOf(QStringLiteral("五十嵐"));
        // Millimetres to points: 12 mm is 12 / 25.4 × 72 ≈ 34.016 points and 15 mm ≈ 42.520; the
        // page height must match to 1e-5 and the width keep the seal box's proportion.
        const double points = (millimetres > 0 ? millimetres : 12) / 25.4 * 72;
        ASSERT_EQ(facts.mediaBox.size(), 4);
        EXPECT_EQ(facts.mediaBox[0], 0);
        EXPECT_EQ(facts.mediaBox[1], 0);
        EXPECT_NEAR(facts.mediaBox[3], points, 1e-5);
        EXPECT_NEAR(facts.mediaBox[2], points * box.width() / box.height(), 1e-5);
        EXPECT_EQ(facts.pages, 1);
        EXPECT_FALSE(facts.images);
        EXPECT_FALSE(facts.fonts) << "the date and the name are outlines";
    }
}

// From the least size up, an SVG or PDF seal is as high as asked and its box has the seal's
// proportions; below it no file is made.
TEST(SealFile, VectorSizesFromTheLeastAreExactAndUndistortedAndSmallerOnesRefused) {
    for (const char* name : {"森", "五十嵐二郎"}) {
        const SealBox box = boxOf(QString::fromUtf8(name));
        const double proportion = double(box.width()) / box.height();
        for (const double millimetres : {2.0, 2.37, 12.0, 61.5}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(millimetres));
            const SvgFacts svg =
                readSvg(vectorFile(QString::fromUtf8(name), ImageFormat::Svg, millimetres));
            // To the hundredth of a millimetre that the file's units are.
            EXPECT_NEAR(millimetresOf(svg.height), millimetres, 0.005);
            EXPECT_NEAR(millimetresOf(svg.width), millimetres * proportion, 0.01);
            const QStringList viewBox = svg.viewBox.split(QLatin1Char(' '));
            ASSERT_EQ(viewBox.size(), 4) << svg.viewBox.toStdString();
            // The viewBox is in hundredths of a millimetre: 2.37 mm high gives a viewBox height of
            // 237, to within half a unit.
            EXPECT_NEAR(viewBox[2].toDouble(), millimetres * proportion * 100, 0.5);
            EXPECT_NEAR(viewBox[3].toDouble(), millimetres * 100, 0.5);

            const PdfFacts pdf =
                readPdf(vectorFile(QString::fromUtf8(name), ImageFormat::Pdf, millimetres));
            const double points = millimetres / 25.4 * 72;
            ASSERT_EQ(pdf.mediaBox.size(), 4);
            EXPECT_EQ(pdf.mediaBox[0], 0);
            EXPECT_EQ(pdf.mediaBox[1], 0);
            EXPECT_NEAR(pdf.mediaBox[2], points * proportion, 1e-5);
            EXPECT_NEAR(pdf.mediaBox[3], points, 1e-5);
        }
        // Below the 2 mm least size, from just under it down to a millionth of a millimetre, both
        // formats throw instead of making a file.
        for (const double millimetres : {1.99, 0.5, 0.1, 0.000001}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(millimetres));
            EXPECT_THROW(vectorFile(QString::fromUtf8(name), ImageFormat::Svg, millimetres),
                         std::runtime_error);
            EXPECT_THROW(vectorFile(QString::fromUtf8(name), ImageFormat::Pdf, millimetres),
                         std::runtime_error);
        }
    }
}

// The PDF rendered by poppler's pdftoppm as a picture `size` large, on white.
QImage renderedPdf(const QString& pdftoppm, const QByteArray& pdf, const QSize& size) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("seal.pdf"));
    testfiles::writeBytes(file, pdf);
    QProcess render;
    // -singlefile makes pdftoppm write back.png with no page number; -scale-to-x and -scale-to-y
    // fix the exact pixel size.
    render.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-singlefile"),
                            QStringLiteral("-scale-to-x"), QString::number(size.width()),
                            QStringLiteral("-scale-to-y"), QString::number(size.height()), file,
                            folder.filePath(QStringLiteral("back"))});
    // A run that fails or takes over 30 seconds gives a null image, which the callers' size checks
    // catch.
    if (!render.waitForFinished(30000) || render.exitCode() != 0)
        return {};
    return QImage(folder.filePath(QStringLiteral("back.png")))
        .convertToFormat(QImage::Format_RGB32);
}

TEST(SealFile, APdfRenderedBackMatchesThePictureSeal) {
    // Without pdftoppm on the PATH the test is skipped rather than failed.
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "no pdftoppm to render the PDF";
    for (const char* name : Names) {
        SCOPED_TRACE(name);
        const QByteArray pdf = fileOf(QString::fromUtf8(name), ImageFormat::Pdf);
        const QImage picture = plainSeal(QString::fromUtf8(name));
        const QImage small = renderedPdf(pdftoppm, pdf, picture.size());
        ASSERT_EQ(small.size(), picture.size());
        // poppler's smoothing draws a little heavier than Qt's, the more so the smaller.
        const sealcoverage::InkMatch smallMatch = sealcoverage::compare(picture, small);
        EXPECT_NEAR(smallMatch.inkRatio, 1.0, 0.2);
        EXPECT_LT(smallMatch.meanDifference, 0.12);
        const QImage large = pictureAt(QString::fromUtf8(name), 360);
        const QImage back = renderedPdf(pdftoppm, pdf, large.size());
        ASSERT_EQ(back.size(), large.size());
        const sealcoverage::InkMatch match = sealcoverage::compare(large, back);
        EXPECT_NEAR(match.inkRatio, 1.0, 0.07);
        EXPECT_LT(match.meanDifference, 0.06);
    }
    // The least size, whose page is furthest from whole points, shows the whole seal as well.
    const QImage large = pictureAt(QStringLiteral("山田"), 360);
    // 2 mm is 2 / 25.4 × 72 ≈ 5.669 points.
    const QImage back = renderedPdf(
        pdftoppm, vectorFile(QStringLiteral("山田"), ImageFormat::Pdf, 2), large.size());
    ASSERT_EQ(back.size(), large.size());
    const sealcoverage::InkMatch match = sealcoverage::compare(large, back);
    EXPECT_NEAR(match.inkRatio, 1.0, 0.07);
    EXPECT_LT(match.meanDifference, 0.06);
}

// The title an SVG file gives, read by an XML parser that accepts only well-formed XML.
QString svgTitle(const QByteArray& svg) {
    // With several title elements the last one read is returned; an XML error fails the calling
    // test.
    QXmlStreamReader xml(svg);
    QString title;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("title"))
            title = xml.readElementText();
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return title;
}

// pdfinfo's reading of a PDF file's title, and of its XMP metadata when it has any.
struct PdfInfo {
    QString title;
    QByteArray metadata;
};

// pdfinfo runs twice on one temporary copy: first with UTF-8 output, keeping the trimmed text
// after "Title:", then with -meta for the raw XMP. A failure or timeout in either run returns an
// empty PdfInfo, so the title check then fails.
PdfInfo pdfInfo(const QString& pdfinfo, const QByteArray& pdf) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("seal.pdf"));
    testfiles::writeBytes(file, pdf);
    PdfInfo info;
    for (const bool meta : {false, true}) {
        QProcess read;
        read.start(pdfinfo,
                   meta ? QStringList{QStringLiteral("-meta"), file}
                        : QStringList{QStringLiteral("-enc"), QStringLiteral("UTF-8"), file});
        if (!read.waitForFinished(30000) || read.exitCode() != 0)
            return {};
        const QByteArray output = read.readAllStandardOutput();
        if (meta) {
            info.metadata = output;
            continue;
        }
        for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("Title:")))
                info.title = line.mid(6).trimmed();
        }
    }
    return info;
}

// Names that are file names, with the characters that mean something in XML and in PDF strings:
// each is the title of its SVG and PDF file, as given.
TEST(SealFile, ANameIsTheTitleOfItsVectorFileAsGiven) {
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // Each name holds characters with meaning in XML or PDF strings, some already shaped like
    // entities; the title read back must equal the name as given, not a decoded form.
    for (const char* name : {"山&田", "田'中", "森]]&", "&amp;", "佐(藤)", "&#x5C71;"}) {
        SCOPED_TRACE(name);
        const QByteArray svg = fileOf(QString::fromUtf8(name), ImageFormat::Svg);
        EXPECT_EQ(svgTitle(svg), QString::fromUtf8(name));
        EXPECT_TRUE(QSvgRenderer(svg).isValid());
        if (pdfinfo.isEmpty())
            continue;
        const PdfInfo info = pdfInfo(pdfinfo, fileOf(QString::fromUtf8(name), ImageFormat::Pdf));
        EXPECT_EQ(info.title, QString::fromUtf8(name));
        // Metadata in XML, should the file hold any, is XML too.
        if (!info.metadata.trimmed().isEmpty()) {
            QXmlStreamReader xml(info.metadata);
            while (!xml.atEnd())
                xml.readNext();
            EXPECT_FALSE(xml.hasError()) << info.metadata.toStdString();
        }
    }
    // Skipping only at the end lets the SVG checks run for every name even without pdfinfo.
    if (pdfinfo.isEmpty())
        GTEST_SKIP() << "no pdfinfo to read the PDF's title";
}

TEST(SealFile, AnSvgTitleKeepsWhatXmlAllowsAndEscapesMarkup) {
    SealRenderer renderer;
    const SealDrawing seal = renderer.drawing(QStringLiteral("山田"), SealDesign(), Today, Japan);
    const QString title = QStringLiteral("<田> \"山\" & '森' ]]> \u0001\uFFFF𠮷");
    const QByteArray svg = encodeSvg(seal, SealStyle::Red, 12, title);
    EXPECT_EQ(svgTitle(svg), QStringLiteral("<田> \"山\" & '森' ]]> 𠮷"));
}

TEST(SealFile, ANameThatDrawsNothingGivesNoFileInAnyFormat) {
    // A name of a full-width space and a space draws nothing; for PNG, SVG and PDF alike the test
    // expects ZeroDivide, not a file.
    for (const ImageFormat format : {ImageFormat::Png, ImageFormat::Svg, ImageFormat::Pdf}) {
        SealStyle style;
        style.height = 300;
        EXPECT_THROW(fileOf(QStringLiteral("　 "), format, style), ZeroDivide);
    }
}

} // namespace
