#pragma once

#include <QByteArray>
#include <QSizeF>

namespace output {

// Qt's PDF writer lays a page out in whole points. Sets the page box (/MediaBox) of `pdf`, a
// one-page file of that writer, to `points`, which is no larger than the whole points the page
// was laid out in and reaches their lower left corner: the page is then exactly `points` large
// and shows what was drawn in that corner. The numbers are written in the bytes of those they
// replace, so that the offsets of the file's cross-reference table stay right. Returns false,
// leaving the file as it is, when it holds no single page box of that form.
bool setPdfPageBox(QByteArray& pdf, const QSizeF& points);

} // namespace output
