#include "seal/VariationGlyphs.h"

namespace {

// Big-endian readers that answer 0 past the end of the data.
quint32 readUInt(const QByteArray& data, qsizetype at, int bytes) {
    if (at < 0 || at + bytes > data.size())
        return 0;
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<quint8>(data[at + i]);
    return value;
}

quint32 u16(const QByteArray& data, qsizetype at) {
    return readUInt(data, at, 2);
}
quint32 u24(const QByteArray& data, qsizetype at) {
    return readUInt(data, at, 3);
}
quint32 u32(const QByteArray& data, qsizetype at) {
    return readUInt(data, at, 4);
}

// Index of the first of `count` records of `size` bytes from `start` whose key
// (read by `key`) is not below `value`; the records are sorted by key.
template <typename Key>
qsizetype lowerBound(const QByteArray& data, qsizetype start, qsizetype count, int size,
                     quint32 value, Key key) {
    qsizetype low = 0;
    qsizetype high = count;
    while (low < high) {
        const qsizetype middle = low + (high - low) / 2;
        if (key(data, start + middle * size) < value)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

constexpr int SelectorRecordSize = 11; // uint24 selector, Offset32 default, Offset32 non-default
constexpr int RangeSize = 4;           // uint24 first code point, uint8 additional count
constexpr int MappingSize = 5;         // uint24 code point, uint16 glyph

// Whether `count` records of `size` bytes from `start` lie inside `data`.
bool fits(const QByteArray& data, qsizetype start, quint32 count, int size) {
    return start >= 0 && start <= data.size() && count <= (data.size() - start) / size;
}

} // namespace

VariationGlyphs::VariationGlyphs(const QByteArray& cmapTable) {
    // cmap header: uint16 version, uint16 table count, then per table
    // uint16 platform, uint16 encoding, Offset32 from the table's start.
    const quint32 tables = u16(cmapTable, 2);
    for (quint32 i = 0; i < tables; ++i) {
        const qsizetype record = 4 + qsizetype(i) * 8;
        if (u16(cmapTable, record) != 0 || u16(cmapTable, record + 2) != 5)
            continue; // Unicode variation sequences are platform 0, encoding 5
        const qsizetype offset = u32(cmapTable, record + 4);
        // Subtable: uint16 format 14, uint32 length, uint32 selector count.
        const quint32 length = u32(cmapTable, offset + 2);
        if (u16(cmapTable, offset) != 14 || length < 10 || offset + length > cmapTable.size())
            return;
        m_table = cmapTable.sliced(offset, length);
        if (!fits(m_table, 10, u32(m_table, 6), SelectorRecordSize))
            m_table.clear();
        return;
    }
}

std::optional<quint32> VariationGlyphs::glyphFor(char32_t base, char32_t selector,
                                                 quint32 nominalGlyph) const {
    if (m_table.isEmpty())
        return std::nullopt;
    const quint32 selectors = u32(m_table, 6);
    const qsizetype index = lowerBound(m_table, 10, selectors, SelectorRecordSize, selector, u24);
    const qsizetype record = 10 + index * SelectorRecordSize;
    if (index == selectors || u24(m_table, record) != selector)
        return std::nullopt;

    // Sequences drawn with the base's own glyph: ranges of code points.
    const qsizetype defaults = u32(m_table, record + 3);
    if (defaults != 0) {
        const quint32 ranges = u32(m_table, defaults);
        if (fits(m_table, defaults + 4, ranges, RangeSize)) {
            // The last range that starts at or before `base`.
            const qsizetype after =
                lowerBound(m_table, defaults + 4, ranges, RangeSize, base + 1, u24);
            if (after > 0) {
                const qsizetype range = defaults + 4 + (after - 1) * RangeSize;
                if (base <= u24(m_table, range) + readUInt(m_table, range + 3, 1))
                    return nominalGlyph;
            }
        }
    }

    // Sequences with a glyph of their own.
    const qsizetype variants = u32(m_table, record + 7);
    if (variants != 0) {
        const quint32 mappings = u32(m_table, variants);
        if (fits(m_table, variants + 4, mappings, MappingSize)) {
            const qsizetype at =
                lowerBound(m_table, variants + 4, mappings, MappingSize, base, u24);
            const qsizetype mapping = variants + 4 + at * MappingSize;
            if (at < mappings && u24(m_table, mapping) == base)
                return u16(m_table, mapping + 3);
        }
    }
    return std::nullopt;
}
