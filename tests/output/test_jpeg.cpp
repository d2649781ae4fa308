/*
 * Checks encodeJpeg from two independent sides. readMarkers walks the raw marker segments from SOI
 * up to and including the start-of-scan segment, and readWithLibjpeg decodes the same bytes with
 * libjpeg, recording header fields and the picture into a Decoded. Tests compare segment bytes
 * against expected hex, compare libjpeg's reading of the settings against expected values, and
 * compare decoded pixels with the source within a per-picture error bound. libjpeg's fatal errors
 * are routed through jumpBack to a longjmp, so a broken file yields Decoded::ok == false instead
 * of ending the test process.
 */
#include "TestPictures.h"

#include "output/JpegWriter.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPen>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

using output::encodeJpeg;

namespace {

// One marker segment of the file, up to the start of the scan.
struct Segment {
    // The byte after 0xff, such as 0xe0 for the JFIF segment or 0xda for the start of scan.
    int marker = 0;
    // Can be shorter than the length field says when the file is cut off, since QByteArray::mid
    // stops at the end.
    QByteArray data; // without the marker and the length
};

// The segments in front of the compressed data, and whether the file ends with EOI.
struct Markers {
    // Both flags are set from the first and last two bytes alone, independently of whether any
    // segment parses.
    bool startsWithSoi = false;
    bool endsWithEoi = false;
    // In file order; when the walk reached the scan, the last one is the 0xda segment.
    std::vector<Segment> segments;

    // Returns pointers into segments for every segment with this marker, in file order, or an
    // empty vector if there is none; the pointers are valid only while this Markers lives
    // unchanged.
    std::vector<const Segment*> all(int marker) const {
        std::vector<const Segment*> found;
        for (const Segment& s : segments) {
            if (s.marker == marker)
                found.push_back(&s);
        }
        return found;
    }
};

// Returns 0 to 255: the cast to unsigned char keeps bytes of 0x80 and above from going negative
// through a signed char. at must lie inside bytes.
int byteAt(const QByteArray& bytes, qsizetype at) {
    return static_cast<unsigned char>(bytes[at]);
}

// Big-endian: bytes 0x01 0x2c give 256 + 44 = 300. Both at and at + 1 must lie inside bytes.
int be16(const QByteArray& bytes, qsizetype at) {
    return byteAt(bytes, at) << 8 | byteAt(bytes, at + 1);
}

// Each segment is 0xff, a marker byte, a two-byte length that counts itself but not the marker,
// then length - 2 data bytes. The walk stops after the start-of-scan segment, at a byte other than
// 0xff, or when fewer than four bytes remain. For example, a segment at offset 2 with length 16
// spans offsets 2 to 19, so the next marker is read at 20.
Markers readMarkers(const QByteArray& file) {
    Markers markers;
    markers.startsWithSoi = file.startsWith(QByteArray("\xff\xd8", 2));
    markers.endsWithEoi = file.endsWith(QByteArray("\xff\xd9", 2));
    // Starts past the two SOI bytes even when startsWithSoi is false.
    qsizetype at = 2;
    // at + 4 keeps the marker and length bytes inside the file; only the data may run short.
    while (at + 4 <= file.size() && byteAt(file, at) == 0xff) {
        Segment segment;
        segment.marker = byteAt(file, at + 1);
        const int length = be16(file, at + 2);
        segment.data = file.mid(at + 4, length - 2);
        markers.segments.push_back(segment);
        // The two marker bytes plus length, which already includes the two length bytes.
        at += 2 + length;
        if (segment.marker == 0xda) // start of scan: entropy-coded data follows
            break;
    }
    return markers;
}

// libjpeg passes jumpBack only cinfo->err, which points at pub; casting that back to JpegErrors
// requires pub to stay the first member.
struct JpegErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// Stands in for libjpeg's error_exit, whose default ends the process; longjmp resumes at the
// setjmp in readWithLibjpeg with the value 1. It is extern "C" because libjpeg calls it through a
// C function pointer.
extern "C" void jumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrors*>(cinfo->err)->jump, 1);
}

// What libjpeg's decompressor reports about the file, and the picture it decodes.
struct Decoded {
    // Set only after libjpeg has read every scanline and finished without an error.
    bool ok = false;
    bool sawJfif = false;
    // densityUnit starts at -1, which libjpeg's unsigned density unit cannot hold, so a match with
    // a test's expected value means the header was read.
    int jfifMajor = 0, jfifMinor = 0, densityUnit = -1, xDensity = 0, yDensity = 0;
    // These start at values the tests never expect, so they match only when copied from a header
    // libjpeg has read.
    bool progressive = true, arithmetic = true;
    unsigned restartInterval = 99;
    J_COLOR_SPACE colourSpace = JCS_UNKNOWN;
    int componentCount = 0;
    // Room for three components; any further ones are counted in componentCount but not recorded.
    int componentIds[3] = {}, hSampling[3] = {}, vSampling[3] = {};
    bool quantisationAllOnes = false;
    // Counts the non-null table slots after the header read.
    int quantisationTables = 0;
    QImage image;
};

// The order of steps matters: the error handler and the setjmp point must be in place before any
// libjpeg call that can fail. Fields copied into d before a failure keep their values, and ok is
// left false. The header fields are copied before jpeg_start_decompress, which is what makes
// output_width and output_height valid.
void readWithLibjpeg(const QByteArray& file, Decoded& d) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = jumpBack;
    // A non-zero return means jumpBack fired from inside one of the libjpeg calls below.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        d.ok = false;
        return;
    }
    jpeg_create_decompress(&cinfo);
    // The decompressor reads straight from file's buffer, which outlives it because it is
    // destroyed before this function returns.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.constData()),
                 static_cast<unsigned long>(file.size()));
    // TRUE demands a full image rather than a tables-only stream; a header error jumps back to the
    // setjmp.
    jpeg_read_header(&cinfo, TRUE);
    d.sawJfif = cinfo.saw_JFIF_marker;
    d.jfifMajor = cinfo.JFIF_major_version;
    d.jfifMinor = cinfo.JFIF_minor_version;
    d.densityUnit = cinfo.density_unit;
    d.xDensity = cinfo.X_density;
    d.yDensity = cinfo.Y_density;
    d.progressive = cinfo.progressive_mode;
    d.arithmetic = cinfo.arith_code;
    d.restartInterval = cinfo.restart_interval;
    d.colourSpace = cinfo.jpeg_color_space;
    d.componentCount = cinfo.num_components;
    // Capped at 3 so the fixed arrays in Decoded are never overrun.
    for (int i = 0; i < cinfo.num_components && i < 3; ++i) {
        d.componentIds[i] = cinfo.comp_info[i].component_id;
        d.hSampling[i] = cinfo.comp_info[i].h_samp_factor;
        d.vSampling[i] = cinfo.comp_info[i].v_samp_factor;
    }
    // Starts true and any entry other than 1 clears it; if no table is defined it stays true while
    // quantisationTables stays 0.
    d.quantisationAllOnes = true;
    // Slots the file does not define are null and are skipped.
    for (JQUANT_TBL* table : cinfo.quant_tbl_ptrs) {
        if (!table)
            continue;
        ++d.quantisationTables;
        for (UINT16 value : table->quantval)
            d.quantisationAllOnes = d.quantisationAllOnes && value == 1;
    }

    // Asks libjpeg to convert to RGB, so each output row is three bytes per pixel, matching
    // Format_RGB888.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    d.image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                     QImage::Format_RGB888);
    // One scanline per call, written straight into the QImage row; libjpeg writes width * 3 bytes,
    // which fits inside the row that the QImage allocates.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = d.image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Errors found while finishing also jump back, leaving ok false.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    d.ok = true;
}

Decoded decode(const QByteArray& file) {
    Decoded d;
    readWithLibjpeg(file, d);
    return d;
}

// Mean absolute difference per colour channel, from 0 to 255; alpha is ignored. For example, a 2 x
// 1 picture with one pixel off by (3, 0, 0) gives 3 / 6 = 0.5. actual must be at least as large as
// expected, because it is read at every coordinate of expected.
double meanAbsoluteError(const QImage& expected, const QImage& actual) {
    double sum = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
            sum += std::abs(qRed(e) - qRed(a)) + std::abs(qGreen(e) - qGreen(a)) +
                   std::abs(qBlue(e) - qBlue(a));
        }
    }
    // 3.0 makes the division floating-point and counts three channels per pixel.
    return sum / (3.0 * expected.width() * expected.height());
}

} // namespace

// Encodes with no resolution, and requires the JFIF segment to be the first one after SOI.
TEST(JpegWriter, IsAJfif101FileWithDensity1By1AndNoUnit) {
    const Markers markers = readMarkers(encodeJpeg(testpictures::seal()));
    EXPECT_TRUE(markers.startsWithSoi);
    EXPECT_TRUE(markers.endsWithEoi);
    ASSERT_FALSE(markers.segments.empty());
    const Segment& app0 = markers.segments.front();
    EXPECT_EQ(app0.marker, 0xe0);
    // "JFIF\0", version 1.01, unit 0, density 1 x 1, no thumbnail.
    EXPECT_EQ(app0.data.toHex().toStdString(), "4a46494600010100000100010000");
}

// Loops over every start-of-frame marker except 0xc0; 0xc4, 0xc8 and 0xcc do not mark frames and
// are left out.
TEST(JpegWriter, IsBaselineWith8BitSamplesAndFullChroma) {
    const QImage picture = testpictures::redOnBlue(100, 90);
    const Markers markers = readMarkers(encodeJpeg(picture));
    for (int sof : {0xc1, 0xc2, 0xc3, 0xc5, 0xc6, 0xc7, 0xc9, 0xca, 0xcb, 0xcd, 0xce, 0xcf})
        EXPECT_TRUE(markers.all(sof).empty()) << std::hex << sof;
    // Exactly one baseline frame header must be present.
    const auto sof0 = markers.all(0xc0);
    ASSERT_EQ(sof0.size(), 1u);
    // Precision 8, height 90, width 100, three components: id, sampling (h << 4 | v), table.
    // Every component at 1 x 1: 4:4:4.
    EXPECT_EQ(sof0[0]->data.toHex().toStdString(), "08005a006403011100021101031101");
}

// 0xdd defines a restart interval and 0xcc conditions arithmetic coding; neither may appear. The
// last segment read must be the scan, which shows that the walk reached the compressed data.
TEST(JpegWriter, HasNoRestartIntervalAndNoArithmeticCoding) {
    const Markers markers = readMarkers(encodeJpeg(testpictures::seal()));
    EXPECT_TRUE(markers.all(0xdd).empty());
    EXPECT_TRUE(markers.all(0xcc).empty());
    ASSERT_FALSE(markers.segments.empty());
    EXPECT_EQ(markers.segments.back().marker, 0xda);
}

// A DQT segment may hold several tables, each 65 bytes: one byte of precision and id, then 64
// entries.
TEST(JpegWriter, EveryQuantisationEntryIs1) {
    const Markers markers = readMarkers(encodeJpeg(testpictures::seal()));
    std::vector<int> tableIds;
    for (const Segment* dqt : markers.all(0xdb)) {
        for (qsizetype at = 0; at < dqt->data.size(); at += 65) {
            // Stops the test if a trailing table is cut short instead of reading past the segment.
            ASSERT_LE(at + 65, dqt->data.size());
            // A high nibble of 0 marks 8-bit entries.
            EXPECT_EQ(byteAt(dqt->data, at) >> 4, 0) << "8-bit entries";
            tableIds.push_back(byteAt(dqt->data, at) & 0x0f);
            for (int i = 1; i <= 64; ++i)
                EXPECT_EQ(byteAt(dqt->data, at + i), 1) << "entry " << i;
        }
    }
    // Exactly two tables, with ids 0 and 1 in that order, whichever segments they sit in.
    EXPECT_EQ(tableIds, (std::vector<int>{0, 1}));
}

// Walks each DHT segment table by table: a class-and-id byte (high nibble 0 for DC, 1 for AC),
// sixteen counts, then as many symbol values as the counts add up to.
TEST(JpegWriter, UsesTheStandardHuffmanTables) {
    // Class and id, then the code counts of lengths 1 to 16 of the tables in the JPEG standard.
    const std::map<int, QByteArray> standardCounts = {
        {0x00, QByteArray::fromHex("00010501010101010100000000000000")},
        {0x01, QByteArray::fromHex("00030101010101010101010000000000")},
        {0x10, QByteArray::fromHex("0002010303020403050504040000017d")},
        {0x11, QByteArray::fromHex("00020102040403040705040400010277")},
    };
    // Both DC tables must list the symbols 0 to 11, in order.
    const QByteArray dcValues = QByteArray::fromHex("000102030405060708090a0b");
    std::map<int, QByteArray> found;
    const Markers markers = readMarkers(encodeJpeg(testpictures::seal()));
    for (const Segment* dht : markers.all(0xc4)) {
        qsizetype at = 0;
        // Needs 17 bytes for another table's class byte and counts.
        while (at + 17 <= dht->data.size()) {
            const int classAndId = byteAt(dht->data, at);
            const QByteArray counts = dht->data.mid(at + 1, 16);
            int valueCount = 0;
            for (char c : counts)
                valueCount += static_cast<unsigned char>(c);
            // A later table with the same class and id replaces the earlier one in found.
            found[classAndId] = counts;
            // Only the DC tables have their symbol values compared; for the AC tables just the
            // counts are checked.
            if ((classAndId >> 4) == 0) {
                EXPECT_EQ(dht->data.mid(at + 17, valueCount).toHex().toStdString(),
                          dcValues.toHex().toStdString());
            }
            // Moves past the header and the symbols just summed.
            at += 17 + valueCount;
        }
    }
    EXPECT_EQ(found.size(), standardCounts.size());
    for (const auto& [classAndId, counts] : standardCounts) {
        // operator[] inserts an empty array for a missing table, so the comparison fails with a
        // readable message.
        EXPECT_EQ(found[classAndId].toHex().toStdString(), counts.toHex().toStdString())
            << "table " << std::hex << classAndId;
    }
}

// The settings that the byte tests check, this time as libjpeg's parser reports them.
TEST(JpegWriter, LibjpegReadsTheSameSettings) {
    const Decoded d = decode(encodeJpeg(testpictures::seal()));
    ASSERT_TRUE(d.ok);
    EXPECT_TRUE(d.sawJfif);
    EXPECT_EQ(d.jfifMajor, 1);
    EXPECT_EQ(d.jfifMinor, 1);
    EXPECT_EQ(d.densityUnit, 0);
    EXPECT_EQ(d.xDensity, 1);
    EXPECT_EQ(d.yDensity, 1);
    EXPECT_FALSE(d.progressive);
    EXPECT_FALSE(d.arithmetic);
    EXPECT_EQ(d.restartInterval, 0u);
    EXPECT_EQ(d.colourSpace, JCS_YCbCr);
    ASSERT_EQ(d.componentCount, 3);
    for (int i = 0; i < 3; ++i) {
        // Component ids run 1, 2, 3.
        EXPECT_EQ(d.componentIds[i], i + 1);
        EXPECT_EQ(d.hSampling[i], 1);
        EXPECT_EQ(d.vSampling[i], 1);
    }
    EXPECT_EQ(d.quantisationTables, 2);
    EXPECT_TRUE(d.quantisationAllOnes);
}

// Each case has its own bound on meanAbsoluteError. The 17 x 9 and 1 x 1 pictures are not whole
// multiples of the 8 x 8 block, so the encoder must pad the edges.
TEST(JpegWriter, DecodesCloseToTheSource) {
    struct CloseCase {
        const char* label;
        QImage picture;
        double maxMeanError;
    };
    const std::vector<CloseCase> cases = {
        {"seal", testpictures::seal(), 1.0},
        {"red on blue", testpictures::redOnBlue(100, 90), 3.0},
        {"gradient", testpictures::gradient(64, 40), 2.0},
        {"odd size", testpictures::gradient(17, 9), 3.0},
        {"one pixel", testpictures::filled(1, 1, qRgb(200, 30, 40)), 2.0},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Decoded d = decode(encodeJpeg(c.picture));
        ASSERT_TRUE(d.ok);
        // Size comes first because meanAbsoluteError reads the decoded image at every coordinate
        // of the source.
        ASSERT_EQ(d.image.size(), c.picture.size());
        EXPECT_LE(meanAbsoluteError(c.picture, d.image), c.maxMeanError);
    }
}

// Two 32 x 32 windows, one near the top and one lower down, are compared with a tolerance of 3, so
// colours must survive and rows must come back in the order they were written.
TEST(JpegWriter, KeepsColoursAndRowOrderAwayFromEdges) {
    // Red top-left block, blue elsewhere: inside each region, 8 pixels from any edge, the
    // colour comes back almost exactly.
    const QImage picture = testpictures::redOnBlue(96, 96);
    const Decoded d = decode(encodeJpeg(picture));
    ASSERT_TRUE(d.ok);
    // Compares the same rectangle of source and decoded image.
    const QImage inner = picture.copy(8, 8, 32, 32);
    EXPECT_EQ(testpictures::rgbDifference(inner, d.image.copy(8, 8, 32, 32), 3), "");
    const QImage lower = picture.copy(8, 56, 32, 32);
    EXPECT_EQ(testpictures::rgbDifference(lower, d.image.copy(8, 56, 32, 32), 3), "");
}

// Pixels that the pen did not touch stay pure white; every touched pixel has green below 255 and
// is checked to come back with red at 250 or more and green and blue within 4.
TEST(JpegWriter, KeepsTheColourOfAOnePixelRedRing) {
    // The seal's ring: one pixel of red, antialiased, on white. Halved chrominance would turn
    // its pixels dark or pink; every one of them must come back the red it was.
    QImage picture = testpictures::filled(100, 90, qRgb(255, 255, 255));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawEllipse(QRectF(3.5, 2.5, 93, 85));
    painter.end();
    const Decoded d = decode(encodeJpeg(picture));
    ASSERT_TRUE(d.ok);
    int inked = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb source = picture.pixel(x, y);
            // White pixels are skipped; only pixels the red pen touched lowered their green.
            if (qGreen(source) == 255)
                continue;
            ++inked;
            const QRgb back = d.image.pixel(x, y);
            SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
            ASSERT_GE(qRed(back), 250);
            ASSERT_NEAR(qGreen(back), qGreen(source), 4);
            ASSERT_NEAR(qBlue(back), qBlue(source), 4);
        }
    }
    // The outline runs about 280 pixels around, so fewer than 250 touched pixels would mean the
    // ring was barely drawn and the checks above proved little.
    EXPECT_GT(inked, 250);
}

// The encoder must ignore the top byte of 32-bit pixels and convert RGB888 input, producing
// byte-for-byte the same file in both cases.
TEST(JpegWriter, DropsTheFourthByteAndConvertsOtherFormats) {
    const QImage rgb32 = testpictures::seal();
    QImage oddFourthByte = rgb32.copy();
    for (int y = 0; y < oddFourthByte.height(); ++y) {
        // Writes directly into the scanline, so the top byte takes values the QImage API would not
        // set.
        auto* pixels = reinterpret_cast<QRgb*>(oddFourthByte.scanLine(y));
        for (int x = 0; x < oddFourthByte.width(); ++x)
            pixels[x] = (pixels[x] & 0x00ffffffu) | (static_cast<QRgb>(x * y) << 24);
    }
    const QByteArray expected = encodeJpeg(rgb32);
    EXPECT_TRUE(encodeJpeg(oddFourthByte) == expected);
    EXPECT_TRUE(encodeJpeg(rgb32.convertToFormat(QImage::Format_RGB888)) == expected);
}

TEST(JpegWriter, RefusesAnEmptyPicture) {
    // A null QImage must raise std::runtime_error rather than yield a file.
    EXPECT_THROW(encodeJpeg(QImage()), std::runtime_error);
}

TEST(JpegWriter, ReportsALibjpegErrorAsAnException) {
    // Wider than the 65,500 columns libjpeg accepts: libjpeg raises JERR_IMAGE_TOO_BIG.
    QImage tooWide(65501, 1, QImage::Format_RGB32);
    tooWide.fill(Qt::white);
    try {
        encodeJpeg(tooWide);
        // Reached only if no exception was thrown.
        FAIL() << "no error";
    } catch (const std::runtime_error& error) {
        // The exception text must carry libjpeg's message, which includes the column limit.
        EXPECT_NE(std::string(error.what()).find("65500"), std::string::npos) << error.what();
    }
}

TEST(JpegWriter, RecordsAResolutionAsTheJfifDensityInDotsPerInch) {
    for (const int dpi : {72, 300, 600, 1200}) {
        SCOPED_TRACE(dpi);
        const QByteArray file = encodeJpeg(testpictures::seal(), dpi);
        const Markers markers = readMarkers(file);
        ASSERT_FALSE(markers.segments.empty());
        const Segment& app0 = markers.segments.front();
        EXPECT_EQ(app0.marker, 0xe0);
        // "JFIF\0", version 1.01, unit 1 (dots per inch), the density across and down.
        EXPECT_EQ(app0.data.left(8).toHex().toStdString(), "4a46494600010101");
        // Bytes 8 to 11 of the JFIF data hold the two densities, big-endian; 300 arrives as 0x01
        // 0x2c.
        EXPECT_EQ(be16(app0.data, 8), dpi);
        EXPECT_EQ(be16(app0.data, 10), dpi);
        const Decoded decoded = decode(file);
        EXPECT_EQ(decoded.densityUnit, 1);
        EXPECT_EQ(decoded.xDensity, dpi);
        EXPECT_EQ(decoded.yDensity, dpi);
        // Everything else is as without a resolution.
        const Markers plain = readMarkers(encodeJpeg(testpictures::seal()));
        // Both files must have the same number of segments before they are compared one by one.
        ASSERT_EQ(plain.segments.size(), markers.segments.size());
        // Starts at 1 to skip the JFIF segment, which alone may differ.
        for (std::size_t i = 1; i < plain.segments.size(); ++i)
            EXPECT_TRUE(plain.segments[i].data == markers.segments[i].data) << "segment " << i;
    }
}
