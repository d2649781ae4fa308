#include "document/SealMarks.h"

#include "document/StampError.h"

#include <poppler/qt6/poppler-qt6.h>

#include <QFileInfo>

#include <memory>

namespace document {

namespace {

// The box round characters `from` to `to` (not included) of a word, in points on the page as
// shown, from its top-left corner.
QRectF charactersBox(const Poppler::TextBox& word, qsizetype from, qsizetype to) {
    QRectF box;
    for (qsizetype i = from; i < to; ++i)
        box = box.united(word.charBoundingBox(int(i)));
    return box;
}

// The places in `word` that are seal marks, as ranges of its characters.
std::vector<std::pair<qsizetype, qsizetype>> marksIn(const QString& word, const QString& text) {
    std::vector<std::pair<qsizetype, qsizetype>> found;
    if (!text.isEmpty()) {
        for (qsizetype at = word.indexOf(text); at >= 0; at = word.indexOf(text, at + text.size()))
            found.emplace_back(at, at + text.size());
        return found;
    }
    static const QString circled = QStringLiteral("㊞");
    static const QString seal = QStringLiteral("印");
    if (word == seal)
        found.emplace_back(0, 1);
    for (qsizetype at = word.indexOf(circled); at >= 0; at = word.indexOf(circled, at + 1))
        found.emplace_back(at, at + 1);
    // 印 between brackets: the mark is the 印 itself.
    for (const QString& bracketed : {QStringLiteral("(印)"), QStringLiteral("（印）")}) {
        for (qsizetype at = word.indexOf(bracketed); at >= 0;
             at = word.indexOf(bracketed, at + bracketed.size()))
            found.emplace_back(at + 1, at + 2);
    }
    return found;
}

} // namespace

std::vector<SealMark> findSealMarks(const QString& path, const std::vector<PageFrame>& frames,
                                    int first, int last, const QString& text) {
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    if (!pdf || pdf->isLocked())
        throw StampError(QStringLiteral("%1 の文字を読めません。").arg(QFileInfo(path).fileName()));
    std::vector<SealMark> marks;
    for (int index = first; index <= last && index < pdf->numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page = pdf->page(index);
        if (!page)
            continue;
        // Poppler measures the page as shown in points of 1/72 inch: a page whose unit is larger
        // is as many times larger.
        const double millimetresPerPoint =
            frames[std::size_t(index)].userUnit / PointsPerMillimetre;
        for (const std::unique_ptr<Poppler::TextBox>& word : page->textList()) {
            for (const auto& [from, to] : marksIn(word->text(), text)) {
                const QRectF box = charactersBox(*word, from, to);
                marks.push_back(
                    {index,
                     QRectF(box.topLeft() * millimetresPerPoint, box.size() * millimetresPerPoint),
                     word->text().mid(from, to - from)});
            }
        }
    }
    return marks;
}

} // namespace document
