/*
 * Holds one Poppler document behind a private Data struct, so the header needs no Poppler include.
 * The constructor loads the file once, and every later call reads that same document.
 */
#include "document/PageImages.h"

#include <poppler/qt6/poppler-qt6.h>

namespace document {

struct PageImages::Data {
    std::unique_ptr<Poppler::Document> pdf;
};

PageImages::PageImages(const QString& path) : d_(std::make_unique<Data>()) {
    d_->pdf = Poppler::Document::load(path);
    // A password-locked document is dropped, so isOpen() is false and draw() gives null pictures
    // for it.
    if (d_->pdf && d_->pdf->isLocked())
        d_->pdf.reset();
    if (d_->pdf) {
        d_->pdf->setRenderHint(Poppler::Document::Antialiasing, true);
        d_->pdf->setRenderHint(Poppler::Document::TextAntialiasing, true);
    }
}

PageImages::~PageImages() = default;

bool PageImages::isOpen() const {
    return d_->pdf != nullptr;
}

int PageImages::pageCount() const {
    return d_->pdf ? d_->pdf->numPages() : 0;
}

QImage PageImages::draw(int page, double dotsPerInch) const {
    // A failed load or a page out of range gives a null picture before Poppler is asked.
    if (!d_->pdf || page < 0 || page >= d_->pdf->numPages())
        return {};
    const std::unique_ptr<Poppler::Page> shown = d_->pdf->page(page);
    if (!shown)
        return {};
    return shown->renderToImage(dotsPerInch, dotsPerInch);
}

} // namespace document
