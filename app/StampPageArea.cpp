#include "app/StampPageArea.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Room kept round a seal scrolled into sight, in pixels.
constexpr int SealRoom = 16;

} // namespace

StampPageArea::StampPageArea(QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view_ = new StampPageView;
    setWidget(view_);
    // The page's focus frame runs round the part in sight, which scrolling changes.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, view_, [this] { view_->update(); });
}

void StampPageArea::setFit(StampPageView::Fit fit) {
    view_->setFit(fit);
    // As wide as the area, the page keeps the scroll bar it needs always there: the width does
    // not change as it comes and goes.
    setVerticalScrollBarPolicy(fit == StampPageView::Fit::PageWidth ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
    layOut();
    showSelected();
}

void StampPageArea::pageChanged() {
    layOut();
    verticalScrollBar()->setValue(0);
}

void StampPageArea::showSelected() {
    const std::optional<std::size_t> selected = view_->selected();
    if (!selected)
        return;
    const QRectF seal = view_->sealRect(view_->stamps()[*selected]);
    ensureVisible(static_cast<int>(seal.center().x()), static_cast<int>(seal.center().y()),
                  static_cast<int>(seal.width() / 2) + SealRoom,
                  static_cast<int>(seal.height() / 2) + SealRoom);
}

void StampPageArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layOut();
}

void StampPageArea::layOut() {
    const QSize port = viewport()->size();
    if (view_->fit() == StampPageView::Fit::WholePage)
        view_->resize(port);
    else
        view_->resize(port.width(), std::max(port.height(), view_->heightForWidth(port.width())));
}
