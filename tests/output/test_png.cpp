/*
 * Checks encodePng by parsing its output with the tests' own pngreader. The reader exposes the
 * chunks with stored and recomputed CRCs, the zlib stream taken from the IDAT chunks, the rows
 * before compression, each row's filter type and the decoded image. Tests cover chunk order and
 * contents, the split of IDAT into 65535-byte chunks, the deflate settings (by re-compressing the
 * rows at level 7 and comparing bytes), the None-or-Sub filter choice, and exact round trips. Qt's
 * own PNG reader serves as a second decoder for transparency, density and alpha. A second argument
 * to encodePng, given in braces as a resolution and an alpha flag, adds a pHYs chunk or an alpha
 * channel.
 */
#include "PngReader.h"
#include "TestPictures.h"

#include "output/PngWriter.h"

#include <QBuffer>
#include <QImageReader>

#include <gtest/gtest.h>
#include <zlib.h>

#include <stdexcept>
#include <string>
#include <vector>

using output::encodePng;

namespace {

// label goes into SCOPED_TRACE so a failing picture can be identified.
struct PictureCase {
    const char* label;
    QImage picture;
};

// Covers odd sizes, a single pixel, a single column and a single row, and a 400 x 400 noise
// picture large enough to need several IDAT chunks.
std::vector<PictureCase> roundTripPictures() {
    return {
        {"red on blue 37x23", testpictures::redOnBlue(37, 23)},
        {"red on blue 100x90", testpictures::redOnBlue(100, 90)},
        {"seal", testpictures::seal()},
        {"gradient", testpictures::gradient(64, 40)},
        {"noise 400x400", testpictures::noise(400, 400)},
        {"one pixel", testpictures::filled(1, 1, qRgb(12, 34, 56))},
        {"one column", testpictures::noise(1, 30, 7)},
        {"one row", testpictures::noise(30, 1, 8)},
    };
}

// Most significant byte first: 300 becomes 00 00 01 2c.
QByteArray bigEndian32(std::uint32_t value) {
    QByteArray out;
    for (int shift = 24; shift >= 0; shift -= 8)
        out.append(static_cast<char>(value >> shift));
    return out;
}

// Chunk types in file order.
std::vector<std::string> chunkTypes(const pngreader::Png& png) {
    std::vector<std::string> types;
    for (const pngreader::Chunk& chunk : png.chunks)
        types.push_back(chunk.type);
    return types;
}

// Rebuilds the zlib stream the encoder is expected to make: level 7, deflate, a 15-bit (32 KiB)
// window, memory level 8 and the default strategy. deflateBound sizes the buffer so that a single
// Z_FINISH call completes, and the array is then cut to the bytes written.
QByteArray deflateAtLevel7(const QByteArray& data) {
    z_stream z{};
    deflateInit2(&z, 7, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(data.size()))),
                   Qt::Uninitialized);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.truncate(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    return out;
}

} // namespace

// No tolerance is passed to rgbDifference: the colours must match exactly.
TEST(PngWriter, RoundTripGivesTheExactColours) {
    for (const PictureCase& c : roundTripPictures()) {
        SCOPED_TRACE(c.label);
        const pngreader::Png png = pngreader::read(encodePng(c.picture));
        ASSERT_FALSE(png.image.isNull());
        EXPECT_EQ(testpictures::rgbDifference(c.picture, png.image), "");
    }
}

TEST(PngWriter, StartsWithTheSignatureAndEndsAtIend) {
    const QByteArray file = encodePng(testpictures::seal());
    // The file must open with the eight PNG signature bytes and close with an empty IEND chunk:
    // zero length, type, then its CRC.
    EXPECT_EQ(file.left(8), QByteArray("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a", 8));
    EXPECT_TRUE(file.endsWith(QByteArray("\0\0\0\0IEND\xae\x42\x60\x82", 12)));
    const pngreader::Png png = pngreader::read(file);
    EXPECT_TRUE(png.signatureOk);
    // Nothing may follow IEND.
    EXPECT_FALSE(png.trailingBytes);
}

TEST(PngWriter, EveryChunkCarriesItsCrc) {
    for (const PictureCase& c : roundTripPictures()) {
        SCOPED_TRACE(c.label);
        const pngreader::Png png = pngreader::read(encodePng(c.picture));
        ASSERT_FALSE(png.chunks.empty());
        for (const pngreader::Chunk& chunk : png.chunks)
            EXPECT_EQ(chunk.storedCrc, chunk.computedCrc) << chunk.type;
    }
}

TEST(PngWriter, HoldsIhdrTrnsIdatIendAndNothingElse) {
    for (const PictureCase& c : roundTripPictures()) {
        SCOPED_TRACE(c.label);
        const std::vector<std::string> types = chunkTypes(pngreader::read(encodePng(c.picture)));
        // Four or more chunks guarantee at least one IDAT between tRNS and IEND.
        ASSERT_GE(types.size(), 4u);
        EXPECT_EQ(types[0], "IHDR");
        EXPECT_EQ(types[1], "tRNS");
        for (std::size_t i = 2; i + 1 < types.size(); ++i)
            EXPECT_EQ(types[i], "IDAT") << "chunk " << i;
        EXPECT_EQ(types.back(), "IEND");
    }
}

TEST(PngWriter, IhdrDescribesAn8BitTruecolourPicture) {
    const pngreader::Png png = pngreader::read(encodePng(testpictures::redOnBlue(300, 90)));
    ASSERT_FALSE(png.chunks.empty());
    // IHDR data is width and height, each four bytes big-endian, followed by five single bytes:
    // bit depth, colour type, compression, filter and interlace.
    const QByteArray expected =
        bigEndian32(300) + bigEndian32(90) + QByteArray("\x08\x02\0\0\0", 5);
    EXPECT_EQ(png.chunks[0].data.toHex().toStdString(), expected.toHex().toStdString());
}

// For truecolour, tRNS holds three 16-bit samples, and an 8-bit value sits in the low byte of
// each. The colour must be taken from the bottom-left pixel.
TEST(PngWriter, TrnsNamesTheBottomLeftColourAs16BitSamples) {
    struct TrnsCase {
        const char* label;
        QImage picture;
        QByteArray expected;
    };
    QImage whiteCorner = testpictures::seal();
    // Only the bottom-right pixel changes, so a tRNS still naming white shows the bottom-left
    // pixel was used.
    whiteCorner.setPixel(whiteCorner.width() - 1, whiteCorner.height() - 1, qRgb(1, 2, 3));
    const std::vector<TrnsCase> cases = {
        {"yellow bottom-left", testpictures::redOnBlue(40, 30),
         QByteArray("\0\xfa\0\xf0\0\x0a", 6)},
        {"white seal", whiteCorner, QByteArray("\0\xff\0\xff\0\xff", 6)},
        {"one pixel", testpictures::filled(1, 1, qRgb(1, 2, 3)),
         QByteArray("\0\x01\0\x02\0\x03", 6)},
    };
    for (const TrnsCase& c : cases) {
        SCOPED_TRACE(c.label);
        const pngreader::Png png = pngreader::read(encodePng(c.picture));
        ASSERT_GE(png.chunks.size(), 2u);
        EXPECT_EQ(png.chunks[1].data.toHex().toStdString(), c.expected.toHex().toStdString());
    }
}

// The 400 x 400 noise picture must need at least two IDAT chunks; every chunk but the last carries
// exactly 65535 bytes, and the last carries between 1 and 65535.
TEST(PngWriter, CutsTheStreamIntoIdatChunksOf65535Bytes) {
    const pngreader::Png png = pngreader::read(encodePng(testpictures::noise(400, 400)));
    std::vector<qsizetype> sizes;
    for (const pngreader::Chunk& chunk : png.chunks) {
        if (chunk.type == "IDAT")
            sizes.push_back(chunk.data.size());
    }
    ASSERT_GE(sizes.size(), 2u);
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_EQ(sizes[i], 65535) << "IDAT " << i;
    EXPECT_GE(sizes.back(), 1);
    EXPECT_LE(sizes.back(), 65535);
}

TEST(PngWriter, SmallPictureNeedsOneIdat) {
    const std::vector<std::string> types =
        chunkTypes(pngreader::read(encodePng(testpictures::seal())));
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "tRNS", "IDAT", "IEND"}));
}

TEST(PngWriter, DeflatesAtLevel7WithDefaultWindowMemoryAndStrategy) {
    for (const PictureCase& c : roundTripPictures()) {
        SCOPED_TRACE(c.label);
        const pngreader::Png png = pngreader::read(encodePng(c.picture));
        ASSERT_GE(png.stream.size(), 2);
        // CMF 0x78: deflate with a 32 KiB window; FLG 0xda: the level class of levels 7 to 9.
        EXPECT_EQ(static_cast<unsigned char>(png.stream[0]), 0x78);
        EXPECT_EQ(static_cast<unsigned char>(png.stream[1]), 0xda);
        // A byte-for-byte match proves the same zlib settings were used, not just that the stream
        // is valid.
        EXPECT_TRUE(png.stream == deflateAtLevel7(png.filteredRows));
    }
}

TEST(PngWriter, FiltersEachRowWithNoneOrSub) {
    for (const PictureCase& c : roundTripPictures()) {
        SCOPED_TRACE(c.label);
        const pngreader::Png png = pngreader::read(encodePng(c.picture));
        // One filter byte per row.
        ASSERT_EQ(png.rowFilters.size(), static_cast<std::size_t>(c.picture.height()));
        for (int filter : png.rowFilters)
            EXPECT_TRUE(filter == 0 || filter == 1) << filter;
    }
}

// Smooth rows must be stored with Sub. On an all-black row Sub and None give the same zero bytes,
// and the test expects None, so a tie must go to None.
TEST(PngWriter, ChoosesSubForSmoothRowsAndNoneForFlatBlack) {
    const pngreader::Png smooth = pngreader::read(encodePng(testpictures::gradient(64, 8)));
    EXPECT_EQ(smooth.rowFilters, std::vector<int>(8, 1));
    const pngreader::Png black =
        pngreader::read(encodePng(testpictures::filled(20, 4, qRgb(0, 0, 0))));
    EXPECT_EQ(black.rowFilters, std::vector<int>(4, 0));
}

// Qt applies the tRNS colour: every pixel equal to the bottom-left colour, here white, decodes
// with alpha 0, including the corners (0, 0) and (9, 5). A pixel that is only one step off white
// in red stays opaque.
TEST(PngWriter, BottomLeftColourBecomesTransparentForOtherDecoders) {
    QImage picture = testpictures::filled(10, 6, qRgb(255, 255, 255));
    picture.setPixel(3, 1, qRgb(254, 255, 255));
    picture.setPixel(4, 1, qRgb(255, 0, 0));
    QImage decoded = QImage::fromData(encodePng(picture), "PNG");
    ASSERT_FALSE(decoded.isNull());
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(decoded.pixel(9, 5)), 0);
    EXPECT_EQ(decoded.pixel(3, 1), qRgba(254, 255, 255, 255));
    EXPECT_EQ(decoded.pixel(4, 1), qRgba(255, 0, 0, 255));
}

// The top byte of 32-bit pixels must be ignored and other formats converted; with the default
// options an ARGB32 picture, fully opaque here, gives the same bytes as RGB32.
TEST(PngWriter, ConvertsOtherFormatsAndDropsTheFourthByte) {
    const QImage rgb32 = testpictures::redOnBlue(31, 17);
    QImage oddFourthByte = rgb32.copy();
    for (int y = 0; y < oddFourthByte.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(oddFourthByte.scanLine(y));
        for (int x = 0; x < oddFourthByte.width(); ++x)
            pixels[x] = (pixels[x] & 0x00ffffffu) | (static_cast<QRgb>(x + y) << 24);
    }
    const QByteArray expected = encodePng(rgb32);
    EXPECT_TRUE(encodePng(oddFourthByte) == expected);
    EXPECT_TRUE(encodePng(rgb32.convertToFormat(QImage::Format_RGB888)) == expected);
    EXPECT_TRUE(encodePng(rgb32.convertToFormat(QImage::Format_ARGB32)) == expected);
}

TEST(PngWriter, RefusesAnEmptyPicture) {
    // A null QImage must raise std::runtime_error.
    EXPECT_THROW(encodePng(QImage()), std::runtime_error);
}

namespace {

// A picture with clear, half-clear and opaque pixels of several colours. ARGB32.
QImage withAlpha(int width, int height) {
    // The alpha is (x + 3y) * 5 mod 256: 0 (clear) at (0, 0), 5 at (1, 0) and 255 (opaque) at (51,
    // 0).
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgba(x * 7 % 256, y * 11 % 256, 200, (x + 3 * y) * 5 % 256));
    return picture;
}

} // namespace

// 600 / 0.0254 = 23622.05, stored as 23622. pHYs must sit between IHDR and tRNS and hold the value
// twice, big-endian, followed by unit byte 1.
TEST(PngWriter, RecordsTheResolutionInPhysAfterIhdr) {
    struct PhysCase {
        int dotsPerInch;
        std::uint32_t pixelsPerMetre; // dpi / 0.0254, rounded
    };
    for (const PhysCase c :
         {PhysCase{600, 23622}, PhysCase{300, 11811}, PhysCase{72, 2835}, PhysCase{96, 3780}}) {
        SCOPED_TRACE(c.dotsPerInch);
        const pngreader::Png png =
            pngreader::read(encodePng(testpictures::seal(), {c.dotsPerInch, false}));
        const std::vector<std::string> types = chunkTypes(png);
        ASSERT_GE(types.size(), 5u);
        EXPECT_EQ(types[0], "IHDR");
        EXPECT_EQ(types[1], "pHYs");
        EXPECT_EQ(types[2], "tRNS");
        const QByteArray expected =
            bigEndian32(c.pixelsPerMetre) + bigEndian32(c.pixelsPerMetre) + QByteArray("\x01");
        EXPECT_EQ(png.chunks[1].data.toHex().toStdString(), expected.toHex().toStdString());
        EXPECT_EQ(png.chunks[1].storedCrc, png.chunks[1].computedCrc);
        // Other readers find the same density.
        const QImage read = QImage::fromData(encodePng(testpictures::seal(), {c.dotsPerInch}));
        EXPECT_NEAR(read.dotsPerMeterX(), c.pixelsPerMetre, 1);
        EXPECT_NEAR(read.dotsPerMeterY(), c.pixelsPerMetre, 1);
    }
}

TEST(PngWriter, WithoutAResolutionWritesTheSameBytesAsBefore) {
    for (const PictureCase& c : roundTripPictures()) {
        SCOPED_TRACE(c.label);
        // Passing {} must give the same bytes as leaving the argument out, and no pHYs, so tRNS
        // stays second.
        EXPECT_TRUE(encodePng(c.picture, {}) == encodePng(c.picture));
        // at() throws rather than reading past the end if fewer than two chunks come back.
        EXPECT_EQ(chunkTypes(pngreader::read(encodePng(c.picture))).at(1), "tRNS");
    }
}

// With the alpha flag set, IHDR declares truecolour with alpha, there is no tRNS, and every ARGB32
// pixel, alpha included, must come back unchanged through both pngreader and Qt's reader.
TEST(PngWriter, WithAlphaIsTruecolourWithAlphaAndKeepsEveryPixel) {
    const QImage picture = withAlpha(53, 29);
    const QByteArray file = encodePng(picture, {0, true});
    const pngreader::Png png = pngreader::read(file);
    const std::vector<std::string> types = chunkTypes(png);
    ASSERT_GE(types.size(), 3u);
    EXPECT_EQ(types[0], "IHDR");
    EXPECT_EQ(types[1], "IDAT") << "no tRNS beside an alpha channel";
    EXPECT_EQ(png.chunks[0].data.toHex().toStdString(),
              (bigEndian32(53) + bigEndian32(29) + QByteArray("\x08\x06\0\0\0", 5))
                  .toHex()
                  .toStdString());
    ASSERT_FALSE(png.image.isNull());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(png.image.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
    for (const int filter : png.rowFilters)
        EXPECT_TRUE(filter == 0 || filter == 1);

    // Qt's own reader agrees.
    const QImage read = QImage::fromData(file).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(read.size(), picture.size());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(read.pixel(x, y), picture.pixel(x, y)) << x << "," << y;
}

// With both options, pHYs still comes right after IHDR and the pixels follow with no tRNS in
// between.
TEST(PngWriter, WithAlphaAndAResolutionHasBoth) {
    const std::vector<std::string> types =
        chunkTypes(pngreader::read(encodePng(withAlpha(10, 10), {1200, true})));
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types[1], "pHYs");
    EXPECT_EQ(types[2], "IDAT");
    EXPECT_EQ(types.back(), "IEND");
}
