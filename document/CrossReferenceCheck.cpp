#include "document/CrossReferenceCheck.h"

#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <exception>
#include <map>

namespace document {

namespace {

// How much of the file is read at an object's offset: white space, "N G obj" and what follows.
constexpr qint64 HeadLength = 64;

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool isDelimiter(char c) {
    return QByteArrayView("()<>[]{}/%").contains(c);
}

// Reads a decimal number at `at`, moving past it; false when there is none.
bool readNumber(const QByteArray& bytes, qsizetype& at, qint64& value) {
    const qsizetype start = at;
    value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9' && at - start < 12)
        value = value * 10 + (bytes[at++] - '0');
    return at > start;
}

void skipWhiteSpace(const QByteArray& bytes, qsizetype& at) {
    while (at < bytes.size() && isWhiteSpace(bytes[at]))
        ++at;
}

// Whether `bytes` begin, after white space, with the header of object `number` `generation`.
bool beginsObject(const QByteArray& bytes, int number, int generation) {
    qsizetype at = 0;
    skipWhiteSpace(bytes, at);
    qint64 value = 0;
    if (!readNumber(bytes, at, value) || value != number)
        return false;
    const qsizetype gap = at;
    skipWhiteSpace(bytes, at);
    if (at == gap || !readNumber(bytes, at, value) || value != generation)
        return false;
    skipWhiteSpace(bytes, at);
    if (!bytes.mid(at, 3).startsWith("obj"))
        return false;
    at += 3;
    return at == bytes.size() || isWhiteSpace(bytes[at]) || isDelimiter(bytes[at]);
}

QString missing(int number) {
    return QStringLiteral("オブジェクト %1 が相互参照表の示す位置にありません").arg(number);
}

} // namespace

QString crossReferenceFault(QPDF& pdf, const ReadAt& read, qint64 origin, qint64 size) {
    const std::map<QPDFObjGen, QPDFXRefEntry> table = pdf.getXRefTable();
    // Object streams by number, with the most objects any entry needs them to hold.
    std::map<int, int> streams;
    for (const auto& [object, entry] : table) {
        switch (entry.getType()) {
        case 1: {
            const qint64 offset = entry.getOffset();
            if (offset < 0 || origin + offset >= size ||
                !beginsObject(read(origin + offset, HeadLength), object.getObj(), object.getGen()))
                return missing(object.getObj());
            break;
        }
        case 2: {
            int& needed = streams[entry.getObjStreamNumber()];
            needed = std::max(needed, entry.getObjStreamIndex() + 1);
            break;
        }
        default:
            break;
        }
    }
    for (const auto& [number, needed] : streams) {
        const auto found = table.find(QPDFObjGen(number, 0));
        if (found == table.end() || found->second.getType() != 1)
            return QStringLiteral("オブジェクトストリーム %1 がありません").arg(number);
        try {
            QPDFObjectHandle stream = pdf.getObjectByID(number, 0);
            QPDFObjectHandle count =
                stream.isStream() ? stream.getDict().getKey("/N") : QPDFObjectHandle::newNull();
            if (!count.isInteger() || count.getIntValue() < needed)
                return QStringLiteral("オブジェクトストリーム %1 が壊れています").arg(number);
        } catch (const std::exception&) {
            return QStringLiteral("オブジェクトストリーム %1 が壊れています").arg(number);
        }
    }
    return {};
}

} // namespace document
