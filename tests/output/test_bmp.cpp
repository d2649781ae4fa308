/*
 * Tests encodeBmp by reading its output back byte by byte. The tests check the 54-byte header
 * field by field, the rows bottom first in blue, green, red order, the fourth byte, other input
 * formats, an empty picture and the resolution fields. littleEndian and pixelsOf decode the file
 * without the writer.
 */
#include "TestPictures.h"

#include "output/BmpWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

using output::encodeBmp;

namespace {

// Bytes are read last to first, so the byte at `at` ends up least significant; size is 2 or 4
// here.
std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The picture the file holds: rows bottom first, each pixel blue, green, red, fourth byte.
QImage pixelsOf(const QByteArray& file, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        const int y = height - 1 - row;
        auto* pixels = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Pixel data starts after the 54-byte header, and file row 0 is picture row height -
            // 1. Reading four bytes little-endian turns blue, green, red and the fourth byte into
            // a QRgb with blue lowest.
            const qsizetype at = 54 + (qsizetype{row} * width + x) * 4;
            pixels[x] = littleEndian(file, at, 4);
        }
    }
    return image;
}

} // namespace

TEST(BmpWriter, A60By90PictureIs21654BytesLong) {
    // This is 54 header bytes plus 60 * 90 pixels of 4 bytes: 54 + 21600 = 21654.
    EXPECT_EQ(encodeBmp(testpictures::redOnBlue(60, 90)).size(), 21654);
}

TEST(BmpWriter, WritesTheHeaderFieldByField) {
    struct Field {
        const char* name;
        int offset;
        int size;
        std::uint32_t value;
    };
    // 'B' | ('M' << 8), read little-endian, is the byte B followed by M.
    const std::vector<Field> fields = {
        {"file type", 0, 2, 'B' | ('M' << 8)},
        {"file size", 2, 4, 54 + 60 * 90 * 4},
        {"reserved 1", 6, 2, 0},
        {"reserved 2", 8, 2, 0},
        {"pixel offset", 10, 4, 54},
        {"header size", 14, 4, 40},
        {"width", 18, 4, 60},
        {"height", 22, 4, 90},
        {"planes", 26, 2, 1},
        {"bits per pixel", 28, 2, 32},
        {"compression", 30, 4, 0},
        {"image size", 34, 4, 60 * 90 * 4},
        {"horizontal resolution", 38, 4, 0},
        {"vertical resolution", 42, 4, 0},
        {"colours used", 46, 4, 0},
        {"important colours", 50, 4, 0},
    };
    const QByteArray file = encodeBmp(testpictures::redOnBlue(60, 90));
    ASSERT_GE(file.size(), 54);
    int covered = 0;
    for (const Field& field : fields) {
        EXPECT_EQ(littleEndian(file, field.offset, field.size), field.value) << field.name;
        // Fields must follow one another with no gap, so together with the final check they cover
        // exactly bytes 0 to 53.
        EXPECT_EQ(field.offset, covered) << field.name;
        covered = field.offset + field.size;
    }
    EXPECT_EQ(covered, 54);
}

TEST(BmpWriter, StoresRowsBottomFirstAsBlueGreenRed) {
    struct PictureCase {
        const char* label;
        QImage picture;
    };
    const std::vector<PictureCase> cases = {
        {"red on blue", testpictures::redOnBlue(60, 90)},
        {"seal", testpictures::seal()},
        {"noise", testpictures::noise(33, 7)},
        {"one pixel", testpictures::filled(1, 1, qRgb(1, 2, 3))},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray file = encodeBmp(c.picture);
        // 4-byte pixels keep every row a multiple of four bytes, so even the 33-pixel-wide noise
        // needs no padding.
        ASSERT_EQ(file.size(), 54 + 4 * c.picture.width() * c.picture.height());
        EXPECT_EQ(testpictures::rgbDifference(
                      c.picture, pixelsOf(file, c.picture.width(), c.picture.height())),
                  "");
    }
}

TEST(BmpWriter, FirstPixelBytesAreTheBottomLeftPixelInBlueGreenRedOrder) {
    const QByteArray file = encodeBmp(testpictures::redOnBlue(8, 6));
    // The bottom-left pixel is 250, 240, 10; the last pixel is the top-right one, green.
    EXPECT_EQ(file.mid(54, 3).toHex().toStdString(), "0af0fa");
    // In the 8 by 6 picture the top-right pixel (7, 0) lies in the green bar, not the red quarter.
    // It comes last because the top row is stored last.
    EXPECT_EQ(file.mid(file.size() - 4, 3).toHex().toStdString(), "00c800");
}

TEST(BmpWriter, KeepsTheFourthByteAsThePictureHoldsIt) {
    QImage picture = testpictures::redOnBlue(5, 4);
    // Writes 16 * y + x into each pixel's top byte, for example 52 at (4, 3), so every position's
    // fourth byte is distinct.
    for (int y = 0; y < picture.height(); ++y) {
        auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            pixels[x] = (pixels[x] & 0x00ffffffu) | (static_cast<QRgb>(16 * y + x) << 24);
    }
    const QByteArray file = encodeBmp(picture);
    for (int row = 0; row < 4; ++row) {
        for (int x = 0; x < 5; ++x) {
            const int y = 3 - row;
            EXPECT_EQ(static_cast<unsigned char>(file[54 + (row * 5 + x) * 4 + 3]), 16 * y + x)
                << x << ", " << y;
        }
    }
}

TEST(BmpWriter, ConvertsOtherFormatsToOpaque32BitPixels) {
    QImage argb(3, 2, QImage::Format_ARGB32);
    argb.fill(qRgba(10, 20, 30, 255));
    argb.setPixel(1, 0, qRgba(200, 100, 50, 255));
    const QByteArray file = encodeBmp(argb);
    ASSERT_EQ(file.size(), 54 + 3 * 2 * 4);
    // Pixel (1, 0) is in the top row, which is file row 1 of 2, at pixel index 3 + 1. Its bytes 32
    // 64 c8 ff are 50, 100, 200 and an opaque fourth byte.
    EXPECT_EQ(file.mid(54 + (3 + 1) * 4, 4).toHex().toStdString(), "3264c8ff");
    // An RGB888 copy of the same colours must give identical bytes.
    EXPECT_TRUE(encodeBmp(argb.convertToFormat(QImage::Format_RGB888)) == file);
}

TEST(BmpWriter, RefusesAnEmptyPicture) {
    EXPECT_THROW(encodeBmp(QImage()), std::runtime_error);
}

TEST(BmpWriter, RecordsAResolutionInPixelsPerMetre) {
    struct ResolutionCase {
        int dotsPerInch;
        std::uint32_t pixelsPerMetre;
    };
    const QImage picture = testpictures::redOnBlue(60, 90);
    const QByteArray plain = encodeBmp(picture);
    // Each value is dots per inch divided by 0.0254 m, rounded to nearest: 96 dpi is 3779.53,
    // written as 3780.
    for (const ResolutionCase c :
         {ResolutionCase{600, 23622}, ResolutionCase{300, 11811}, ResolutionCase{96, 3780}}) {
        SCOPED_TRACE(c.dotsPerInch);
        const QByteArray file = encodeBmp(picture, c.dotsPerInch);
        ASSERT_EQ(file.size(), plain.size());
        EXPECT_EQ(littleEndian(file, 38, 4), c.pixelsPerMetre);
        EXPECT_EQ(littleEndian(file, 42, 4), c.pixelsPerMetre);
        // Nothing else changes.
        EXPECT_TRUE(file.left(38) == plain.left(38));
        EXPECT_TRUE(file.mid(46) == plain.mid(46));
        // Qt's own BMP reader must also read the file and report the same resolution.
        EXPECT_EQ(QImage::fromData(file).dotsPerMeterX(), int(c.pixelsPerMetre));
    }
}
