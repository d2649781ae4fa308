#include "document/IncrementalUpdate.h"

#include <gtest/gtest.h>

#include <stdexcept>

using document::UpdateBase;
using document::XrefKind;

namespace {

UpdateBase after(qint64 size, XrefKind kind) {
    UpdateBase base;
    base.size = size;
    base.lastXref = size - 100;
    base.kind = kind;
    base.nextNumber = 7;
    base.trailerEntries = "/Root 1 0 R";
    return base;
}

const std::vector<document::UpdateObject> oneObject = {{7, 0, "<</Type/Annot>>"}};

// A classic table holds offsets of ten digits: beyond them the update is refused, never written
// with a number cut short.
TEST(IncrementalUpdate, ATableOffsetPastTenDigitsIsRefused) {
    EXPECT_NO_THROW(incrementalUpdate(after(9'000'000'000, XrefKind::Table), oneObject));
    EXPECT_THROW(incrementalUpdate(after(10'000'000'000, XrefKind::Table), oneObject),
                 std::range_error);
}

// A cross-reference stream's offset field is as wide as its largest offset needs.
TEST(IncrementalUpdate, AStreamsOffsetFieldIsAsWideAsItsLargestOffset) {
    const struct {
        qint64 size;
        const char* widths;
    } cases[] = {{200, "/W[1 1 2]"},
                 {1000, "/W[1 2 2]"},
                 {70'000, "/W[1 3 2]"},
                 {5'000'000'000, "/W[1 5 2]"},
                 {2'000'000'000'000, "/W[1 6 2]"}};
    for (const auto& c : cases) {
        const QByteArray update = incrementalUpdate(after(c.size, XrefKind::Stream), oneObject);
        EXPECT_TRUE(update.contains(c.widths)) << c.size << ' ' << update.constData();
        // The one object, "7 0 obj\n<</Type/Annot>>\nendobj\n", comes before the section.
        EXPECT_TRUE(update.contains("startxref\n" + QByteArray::number(c.size + 31)))
            << update.constData();
    }
}

// Offsets count from the header: bytes before it are not counted.
TEST(IncrementalUpdate, OffsetsCountFromTheHeader) {
    UpdateBase base = after(1000, XrefKind::Table);
    base.origin = 300;
    const QByteArray update = incrementalUpdate(base, oneObject);
    // The object begins where the file ends, 700 bytes past the header.
    EXPECT_TRUE(update.contains("0000000700 00000 n")) << update.constData();
    EXPECT_TRUE(update.contains("/Prev 900")) << update.constData();
}

} // namespace
