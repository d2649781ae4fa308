#pragma once

#include "document/PageFrame.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace document {

// A place on a page where a form asks for a seal: the mark's box in millimetres from the
// page's top-left corner as shown, and the mark.
struct SealMark {
    int page = 0; // from 0
    QRectF shown;
    QString text;
};

// The seal marks on pages `first` to `last` (from 0) of the document at `path`, whose pages
// `frames` describe: ㊞, 印 in parentheses ("(印)", "（印）"), and a 印 standing alone; or, when
// `text` is given, each place that text stands instead. The page's text is read by Poppler, with
// each character's box: a mark drawn as outlines, without text, cannot be found this way. Throws
// StampError when the document's text cannot be read.
std::vector<SealMark> findSealMarks(const QString& path, const std::vector<PageFrame>& frames,
                                    int first, int last, const QString& text = {});

} // namespace document
