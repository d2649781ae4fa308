#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace document {

// The pages of a PDF drawn as pictures for the screen, by the PDF library (Poppler), each as
// it is shown: its crop box, turned by its rotation.
class PageImages {
public:
    // Opens the file; isOpen() says whether Poppler could read it.
    explicit PageImages(const QString& path);
    ~PageImages();
    PageImages(const PageImages&) = delete;
    PageImages& operator=(const PageImages&) = delete;

    bool isOpen() const;
    int pageCount() const;
    // Page `page` (from 0) at `dotsPerInch`, with its annotations; a null picture when it cannot
    // be drawn.
    QImage draw(int page, double dotsPerInch) const;

private:
    struct Data;
    std::unique_ptr<Data> d_;
};

} // namespace document
