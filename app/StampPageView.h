#pragma once

#include "document/PageFrame.h"
#include "document/SealLook.h"
#include "document/SealMarks.h"
#include "document/StampDocument.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace document {
class PageImages;
}

// Where a seal `seal` millimetres large with its centre at `centre` lies wholly on the page
// `frame`: moved inwards as far as it must. Nothing when the seal is larger than the page.
std::optional<QPointF> centreOnPage(const document::PageFrame& frame, const QPointF& centre,
                                    const QSizeF& seal);

// Adds to `stamps` a seal `seal` millimetres large at each of `more` whose page is one of
// `frames` (moved onto its page as centreOnPage moves it), unless one of `stamps` lies on that
// page within a millimetre of it; returns how many were added.
int addSeals(std::vector<document::Stamp>& stamps, const std::vector<document::Stamp>& more,
             const std::vector<document::PageFrame>& frames, const QSizeF& seal);

// One page of a PDF as it is shown, drawn by the PDF library and fitted into the control, with
// the seals placed on it at their true size in proportion. A click on the page places the seal
// there (its centre at the pointer) and selects it; a seal is dragged to move it. From the
// keyboard: Insert places a seal 20 mm in from the bottom-right corner, the arrows move the
// selected seal by a millimetre (with Shift by ten), Space selects the next seal of the page and
// Delete removes the selected one. Seals stay wholly on their page. While the control has the
// keyboard, a frame in the highlight colour runs round it. The seal marks found on the page (㊞,
// (印)) are outlined, the halves of a 契印 are drawn at the page's edge as they will be printed,
// and the seals that carry a signature are framed in green and labelled 署名済み; none of these
// can be selected.
class StampPageView : public QWidget {
    Q_OBJECT

public:
    // How the page is fitted into the control: the whole page in sight, or the page as wide as
    // the control (and the control as high as the page then is, for a scroll area to scroll).
    enum class Fit { WholePage, PageWidth };

    explicit StampPageView(QWidget* parent = nullptr);

    Fit fit() const { return fit_; }
    void setFit(Fit fit);

    // What the control shows: the pages' pictures (not owned), their frames, the seal, and the
    // seals placed on them so far.
    void setDocument(const document::PageImages* images, std::vector<document::PageFrame> frames,
                     document::SealLook look, std::vector<document::Stamp> stamps = {});

    // The seal marks found on the pages, outlined where they are.
    void setMarks(std::vector<document::SealMark> marks);
    const std::vector<document::SealMark>& marks() const { return marks_; }
    // The halves of a 契印, drawn on their pages (none: no 契印).
    void setTally(std::vector<document::Stamp> halves);
    const std::vector<document::Stamp>& tally() const { return tally_; }
    // The seals that carry a signature, framed where they are.
    void setSignedSeals(std::vector<document::SignedSeal> seals);
    const std::vector<document::SignedSeal>& signedSeals() const { return signed_; }

    int pageCount() const { return static_cast<int>(frames_.size()); }
    int page() const { return page_; }
    void setPage(int page);

    // Every seal placed, on every page.
    const std::vector<document::Stamp>& stamps() const { return stamps_; }
    // The selected seal's index in stamps(), if any.
    std::optional<std::size_t> selected() const { return selected_; }

    // Places a seal on the shown page with its centre at `centre` (millimetres from the page's
    // top-left corner as shown), moved inwards as far as it must to lie on the page, and selects
    // it; false when the seal is larger than the page.
    bool place(const QPointF& centre);
    // Places a seal 20 mm in from the bottom-right corner.
    bool placeAtDefault();
    // Places a seal at each of `stamps` (on any page), moved inwards as place() moves it, unless a
    // seal of that page is there already (within a millimetre); returns how many were placed.
    int placeAll(const std::vector<document::Stamp>& stamps);
    // Moves the selected seal by `offset` millimetres, as far as the page lets it.
    void moveSelected(const QPointF& offset);
    void removeSelected();

    // The page's rectangle in the control, and the control's pixels per millimetre.
    QRectF pageRect() const;
    double pixelsPerMillimetre() const;
    // A point of the control in millimetres on the shown page, and back.
    QPointF toPage(const QPointF& point) const;
    QPointF toControl(const QPointF& millimetres) const;
    // Where a seal is drawn on the control.
    QRectF sealRect(const document::Stamp& stamp) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // Fitted to its width, the control is as high as the page shown at that width, with its
    // margins.
    bool hasHeightForWidth() const override { return fit_ == Fit::PageWidth; }
    int heightForWidth(int width) const override;

signals:
    // The seals, their places or the selection changed.
    void stampsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The frame that shows the control has the keyboard comes and goes with the focus.
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QPointF clamped(const QPointF& centre) const;
    bool fits(int page) const;
    // The seal of this page under `point` (in the control), the last placed first.
    std::optional<std::size_t> stampAt(const QPointF& point) const;
    void changed();
    void describe();

    const document::PageImages* images_ = nullptr;
    std::vector<document::PageFrame> frames_;
    document::SealLook look_;
    Fit fit_ = Fit::WholePage;
    int page_ = 0;
    std::vector<document::Stamp> stamps_;
    std::vector<document::SealMark> marks_;
    std::vector<document::SignedSeal> signed_;
    std::vector<document::Stamp> tally_;
    std::optional<std::size_t> selected_;
    std::optional<QPointF> grab_; // while dragging: from the seal's centre to the pointer, in mm
    mutable QImage picture_;      // the page as last drawn, for the size it was drawn at
    mutable int picturePage_ = -1;
};
