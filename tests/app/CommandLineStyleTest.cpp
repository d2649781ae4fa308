// The command line's size, resolution, ink and clear paper, and its vector formats.
#include "tests/app/CommandLineRun.h"

#include "output/SealFile.h"
#include "seal/SealStyle.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Casts through unsigned char so a byte of 0x80 or more comes back as 128 to 255, not negative;
// the shifts in recordedDpi depend on that.
int byteAt(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes.at(at));
}

// The resolution a file records, in dots per inch, as its format keeps it: a PNG's pHYs and a
// BMP's header in pixels per metre, a JPEG's JFIF density. 0 when it records none.
double recordedDpi(const QByteArray& file) {
    // The PNG density is the first four bytes after the "pHYs" type, a big-endian X
    // pixels-per-unit value. The unit byte is not read here.
    if (file.startsWith("\x89PNG")) {
        const qsizetype at = file.indexOf("pHYs");
        // A PNG with no pHYs chunk records no resolution, which the cases without --size or --dpi
        // expect.
        if (at < 0)
            return 0;
        const quint32 perMetre = quint32(byteAt(file, at + 4)) << 24 |
                                 quint32(byteAt(file, at + 5)) << 16 |
                                 quint32(byteAt(file, at + 6)) << 8 | quint32(byteAt(file, at + 7));
        // Converts pixels per metre to dots per inch. 600 dpi is stored as 23622 per metre, which
        // reads back as 599.9988; this is why the test compares with a 0.05 tolerance.
        return perMetre * 0.0254;
    }
    // Byte 13 is the JFIF units byte (2+2+2+5+2 bytes precede it), and 1 means dots per inch. Any
    // other unit counts as no resolution.
    if (file.startsWith("\xff\xd8")) {
        // SOI, APP0 marker and length, "JFIF\0", version; then the unit and the density.
        if (byteAt(file, 13) != 1)
            return 0;
        // The X density, big-endian, already in dots per inch.
        return byteAt(file, 14) << 8 | byteAt(file, 15);
    }
    if (file.startsWith("BM")) {
        // Offset 38 is the BMP info header's horizontal pixels per metre, little-endian, 14 bytes
        // of file header plus 24 into the info header.
        const quint32 perMetre = quint32(byteAt(file, 38)) | quint32(byteAt(file, 39)) << 8 |
                                 quint32(byteAt(file, 40)) << 16 | quint32(byteAt(file, 41)) << 24;
        return perMetre * 0.0254;
    }
    // -1, unlike 0, marks a format this helper cannot read. It fails every case, since each
    // expected dpi is 0 or more.
    return -1;
}

// One row of the parameterised test: the options added after the name, the file extension the
// output must carry, and what the written picture must show.
struct StyleCase {
    const char* label;
    QStringList options;
    const char* extension;
    // Expected pixel height. For --size this is millimetres / 25.4 × dpi, rounded: 12 mm at 600
    // gives 283.46, so 283; at 300 it gives 141.7, so 142; 10.5 mm at 600 gives 248.
    int height;
    double dpi; // recorded; 0: none
    // Whether a PNG must carry an alpha channel. Only PNG cases may set it.
    bool alpha;
};

// Joins the process-running CommandLine fixture with the StyleCase parameter.
class CommandLineStyle : public CommandLine, public testing::WithParamInterface<StyleCase> {};

TEST_P(CommandLineStyle, WritesThePictureAsAsked) {
    const StyleCase& c = GetParam();
    SCOPED_TRACE(c.label);
    const Result result =
        run(QStringList{QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("out")} +
            c.options);
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    // The file on disk, reached through path(), while the printed line is the relative path as
    // given to -o.
    const QString file = path(QStringLiteral("out/印鑑_山田.") + QString::fromUtf8(c.extension));
    EXPECT_EQ(lines(result.out),
              QStringList{QStringLiteral("out/印鑑_山田.") + QString::fromUtf8(c.extension)});
    const QByteArray bytes = testfiles::contentsOf(file);
    // Decoding the bytes proves the file is a readable image before its height and header are
    // checked.
    const QImage picture = QImage::fromData(bytes);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.height(), c.height);
    EXPECT_NEAR(recordedDpi(bytes), c.dpi, 0.05);
    // Compares through std::string so the characters are compared, not the pointers.
    if (c.extension == std::string("png")) {
        // Byte 25 is the IHDR colour type: 8 signature, 4 length, 4 type, 8 width and height, 1
        // bit depth. 6 is RGB with alpha and 2 is plain RGB.
        EXPECT_EQ(byteAt(bytes, 25), c.alpha ? 6 : 2) << "the PNG's colour type";
    } else {
        // A JPEG or BMP case that asked for alpha would be a wrong table row, since those formats
        // are refused with --alpha.
        EXPECT_FALSE(c.alpha);
    }
}

// Without --size or --dpi no density is recorded. --size alone implies 600 dpi, and --dpi alone
// keeps the 90-pixel default height.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineStyle,
    testing::Values(
        StyleCase{
            "height", {QStringLiteral("--height"), QStringLiteral("360")}, "png", 360, 0, false},
        StyleCase{"smallest height", {QStringLiteral("--height=16")}, "png", 16, 0, false},
        StyleCase{"size at 600 dpi",
                  {QStringLiteral("--size"), QStringLiteral("12")},
                  "png",
                  283,
                  600,
                  false},
        StyleCase{"size and dpi",
                  {QStringLiteral("--size"), QStringLiteral("12"), QStringLiteral("--dpi"),
                   QStringLiteral("300"), QStringLiteral("-f"), QStringLiteral("jpg")},
                  "jpg",
                  142,
                  300,
                  false},
        StyleCase{"dpi alone keeps 90 pixels",
                  {QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("-f"),
                   QStringLiteral("bmp")},
                  "bmp",
                  90,
                  300,
                  false},
        StyleCase{"height and dpi",
                  {QStringLiteral("--height"), QStringLiteral("500"), QStringLiteral("--dpi"),
                   QStringLiteral("1200")},
                  "png",
                  500,
                  1200,
                  false},
        StyleCase{"alpha", {QStringLiteral("--alpha")}, "png", 90, 0, true},
        StyleCase{"print",
                  {QStringLiteral("--size"), QStringLiteral("12"), QStringLiteral("--alpha")},
                  "png",
                  283,
                  600,
                  true},
        StyleCase{"size in tenths",
                  {QStringLiteral("--size=10.5"), QStringLiteral("-f=bmp")},
                  "bmp",
                  248,
                  600,
                  false}));

TEST_F(CommandLine, TheInkIsTheColourNamed) {
    struct InkCase {
        QString colour;
        QRgb ink;
    };
    for (const InkCase& c :
         {InkCase{QStringLiteral("朱"), 0xE34234}, InkCase{QStringLiteral("vermilion"), 0xE34234},
          InkCase{QStringLiteral("#1A2b3C"), 0x1A2B3C}, InkCase{QStringLiteral("赤"), 0xFF0000},
          InkCase{QStringLiteral("RED"), 0xFF0000},
          // The lightest grey that can still be read on white.
          InkCase{QStringLiteral("#949494"), 0x949494}}) {
        SCOPED_TRACE(c.colour.toStdString());
        // Writes the seal to standard output, with --alpha, so the picture is decoded straight
        // from result.out.
        const Result result =
            run({QStringLiteral("森"), QStringLiteral("--color"), c.colour,
                 QStringLiteral("--alpha"), QStringLiteral("-o"), QStringLiteral("-")});
        ASSERT_EQ(result.status, 0) << result.err.toStdString();
        // ARGB32 gives every pixel its alpha and colour in one QRgb whatever format the PNG
        // decoded to.
        const QImage seal = QImage::fromData(result.out).convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(seal.isNull());
        int inked = 0;
        for (int y = 0; y < seal.height(); ++y) {
            for (int x = 0; x < seal.width(); ++x) {
                // Every pixel, transparent ones included, must have exactly the ink's RGB, so the
                // seal's shape lives only in the alpha. ASSERT stops at the first wrong pixel
                // rather than reporting thousands.
                ASSERT_EQ(seal.pixel(x, y) & 0xFFFFFF, c.ink) << x << "," << y;
                inked += qAlpha(seal.pixel(x, y)) > 0;
            }
        }
        // More than 1000 pixels with some alpha rules out a seal that is all transparent.
        EXPECT_GT(inked, 1000);
    }
    // Red, named, is the default seal to the byte.
    const Result red = run({QStringLiteral("森"), QStringLiteral("--color"), QStringLiteral("red"),
                            QStringLiteral("-o"), QStringLiteral("-")});
    EXPECT_TRUE(red.out == windowFile(QStringLiteral("森"), output::ImageFormat::Png));
}

// Two names with -f svg go to two files. --size sets the drawing's height in millimetres rather
// than pixels.
TEST_F(CommandLine, VectorSealsAreWrittenAtTheirSize) {
    const Result result = run({QStringLiteral("山田"), QStringLiteral("佐藤"), QStringLiteral("-f"),
                               QStringLiteral("svg"), QStringLiteral("--size"),
                               QStringLiteral("15"), QStringLiteral("-o"), QStringLiteral("out")});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(lines(result.out), (QStringList{QStringLiteral("out/印鑑_山田.svg"),
                                              QStringLiteral("out/印鑑_佐藤.svg")}));
    const QByteArray svg = testfiles::contentsOf(path(QStringLiteral("out/印鑑_山田.svg")));
    EXPECT_TRUE(svg.contains("height=\"15mm\"")) << svg.left(600).toStdString();
    // No embedded raster image: the SVG is drawn as vectors.
    EXPECT_FALSE(svg.contains("<image"));

    // The least size.
    const Result least =
        run({QStringLiteral("山田"), QStringLiteral("-f"), QStringLiteral("svg"),
             QStringLiteral("--size=2"), QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(least.status, 0) << least.err.toStdString();
    // 2 mm is the smallest vector size accepted, while 1.99 is refused below.
    EXPECT_TRUE(least.out.contains("height=\"2mm\"")) << least.out.left(600).toStdString();

    // The format name is matched without regard to case, and the kanji ink name works for PDF too.
    const Result pdf = run({QStringLiteral("山田"), QStringLiteral("--format"),
                            QStringLiteral("PDF"), QStringLiteral("--color"), QStringLiteral("朱"),
                            QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(pdf.status, 0) << pdf.err.toStdString();
    EXPECT_TRUE(pdf.out.startsWith("%PDF-"));
    // PDF allows the array with or without a space after the key, so both spellings are accepted.
    EXPECT_TRUE(pdf.out.contains("/MediaBox [0 0 ") || pdf.out.contains("/MediaBox[0 0 "));
}

// Each case is checked on its own run, and the option it names must appear in the first line of
// the error.
TEST_F(CommandLine, WrongStyleValuesAreUsageErrorsNamingTheOption) {
    struct Wrong {
        QStringList options;
        QString named;
    };
    // These limits meet the accepted cases above. --height 16 passes but 15 fails and 4001 fails.
    // --size=0.5 gives 12 pixels, under 16, and --size=200 gives 4724, over what --height allows.
    // #949494 passes with --alpha while #959595 fails.
    const std::vector<Wrong> wrongs = {
        {{QStringLiteral("--height"), QStringLiteral("0")}, QStringLiteral("--height")},
        {{QStringLiteral("--height"), QStringLiteral("-5")}, QStringLiteral("--height")},
        {{QStringLiteral("--height=15")}, QStringLiteral("--height")},
        {{QStringLiteral("--height=4001")}, QStringLiteral("--height")},
        {{QStringLiteral("--height=100.5")}, QStringLiteral("--height")},
        {{QStringLiteral("--height=abc")}, QStringLiteral("--height")},
        {{QStringLiteral("--size=0")}, QStringLiteral("--size")},
        {{QStringLiteral("--size=-12")}, QStringLiteral("--size")},
        {{QStringLiteral("--size=12mm")}, QStringLiteral("--size")},
        {{QStringLiteral("--size=nan")}, QStringLiteral("--size")},
        {{QStringLiteral("--size=200")}, QStringLiteral("--size")}, // 4724 pixels
        {{QStringLiteral("--size=0.5")}, QStringLiteral("--size")}, // 12 pixels
        {{QStringLiteral("--dpi=0")}, QStringLiteral("--dpi")},
        {{QStringLiteral("--dpi=-300")}, QStringLiteral("--dpi")},
        {{QStringLiteral("--dpi=9601")}, QStringLiteral("--dpi")},
        {{QStringLiteral("--size=12"), QStringLiteral("--height=300")}, QStringLiteral("--height")},
        {{QStringLiteral("--color=blue")}, QStringLiteral("--color")},
        {{QStringLiteral("--color=#12345")}, QStringLiteral("--color")},
        {{QStringLiteral("--color=")}, QStringLiteral("--color")},
        // Inks that cannot be read on white paper, on it or on a clear ground.
        {{QStringLiteral("--color=#FFFFFF")}, QStringLiteral("--color")},
        {{QStringLiteral("--color=#ffff00"), QStringLiteral("-f"), QStringLiteral("jpg")},
         QStringLiteral("--color")},
        {{QStringLiteral("--color=#959595"), QStringLiteral("--alpha")}, QStringLiteral("--color")},
        {{QStringLiteral("--color=#FFC0CB"), QStringLiteral("--alpha"), QStringLiteral("-f"),
          QStringLiteral("svg")},
         QStringLiteral("--color")},
        {{QStringLiteral("--alpha"), QStringLiteral("-f"), QStringLiteral("jpg")},
         QStringLiteral("--alpha")},
        {{QStringLiteral("--alpha"), QStringLiteral("-f"), QStringLiteral("bmp")},
         QStringLiteral("--alpha")},
        {{QStringLiteral("-f"), QStringLiteral("svg"), QStringLiteral("--height=300")},
         QStringLiteral("--height")},
        {{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--dpi=300")},
         QStringLiteral("--dpi")},
        // A vector seal below 2 mm is too small for its page.
        {{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--size=0.1")},
         QStringLiteral("--size")},
        {{QStringLiteral("-f"), QStringLiteral("svg"), QStringLiteral("--size=0.000001")},
         QStringLiteral("--size")},
        {{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--size=0.5")},
         QStringLiteral("--size")},
        {{QStringLiteral("-f"), QStringLiteral("svg"), QStringLiteral("--size=1.99")},
         QStringLiteral("--size")},
        {{QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--size=inf")},
         QStringLiteral("--size")},
        {{QStringLiteral("-f"), QStringLiteral("svg"), QStringLiteral("--size=1000.5")},
         QStringLiteral("--size")},
    };
    for (const Wrong& wrong : wrongs) {
        const QStringList arguments =
            QStringList{QStringLiteral("山田"), QStringLiteral("-o"), QStringLiteral("out")} +
            wrong.options;
        SCOPED_TRACE(arguments.join(QLatin1Char(' ')).toStdString());
        const Result result = run(arguments);
        // Exit status 2 is a usage error, distinct from the 1 used for failed writes.
        EXPECT_EQ(result.status, 2);
        EXPECT_TRUE(result.out.isEmpty());
        // Only the first line is the reason; the lines after it are not checked here.
        const QString reason = result.err.section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(reason.startsWith(QStringLiteral("inkan: "))) << reason.toStdString();
        EXPECT_TRUE(reason.contains(wrong.named)) << reason.toStdString();
        // The out folder must not exist, so every value is refused before the output folder is
        // made or any seal is drawn.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("out")))) << "nothing is written";
    }
}

// The help must give each style option with the name of its value, both vector formats, and the
// print example in full.
TEST_F(CommandLine, HelpShowsTheStyleOptionsAndThePrintExample) {
    const QString help = QString::fromUtf8(run({QStringLiteral("--help")}).out);
    for (const char* option : {"--height PX", "--size MM", "--dpi N", "--alpha", "--color COLOUR",
                               "svg", "pdf", "inkan --list staff.txt --size 12 --alpha -o seals"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(option))) << option;
}

} // namespace
