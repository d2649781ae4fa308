#include "app/StampPageView.h"

#include "document/PageImages.h"

#include <QAccessible>
#include <QColor>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int Margin = 12;
// The frame that shows the control has the keyboard, within the margin.
constexpr int FocusFrameWidth = 3;
constexpr double MillimetresPerInch = 25.4;
// The default place: 20 mm in from the bottom-right corner.
constexpr double DefaultInset = 20;

} // namespace

std::optional<QPointF> centreOnPage(const document::PageFrame& frame, const QPointF& centre,
                                    const QSizeF& seal) {
    const QSizeF page = frame.shownSize();
    if (seal.isEmpty() || seal.width() > page.width() || seal.height() > page.height())
        return std::nullopt;
    return QPointF(std::clamp(centre.x(), seal.width() / 2, page.width() - seal.width() / 2),
                   std::clamp(centre.y(), seal.height() / 2, page.height() - seal.height() / 2));
}

int addSeals(std::vector<document::Stamp>& stamps, const std::vector<document::Stamp>& more,
             const std::vector<document::PageFrame>& frames, const QSizeF& seal) {
    int added = 0;
    for (const document::Stamp& stamp : more) {
        if (stamp.page < 0 || stamp.page >= static_cast<int>(frames.size()))
            continue;
        const std::optional<QPointF> centre =
            centreOnPage(frames[static_cast<std::size_t>(stamp.page)], stamp.centre, seal);
        if (!centre)
            continue;
        const bool there = std::any_of(stamps.begin(), stamps.end(), [&](const auto& other) {
            const QPointF apart = other.centre - *centre;
            return other.page == stamp.page && std::hypot(apart.x(), apart.y()) < 1;
        });
        if (there)
            continue;
        stamps.push_back({stamp.page, *centre});
        ++added;
    }
    return added;
}

StampPageView::StampPageView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(QStringLiteral("ページ"));
    setMouseTracking(false);
}

void StampPageView::setDocument(const document::PageImages* images,
                                std::vector<document::PageFrame> frames, document::SealLook look,
                                std::vector<document::Stamp> stamps) {
    images_ = images;
    frames_ = std::move(frames);
    look_ = std::move(look);
    page_ = 0;
    stamps_ = std::move(stamps);
    marks_.clear();
    tally_.clear();
    signed_.clear();
    selected_.reset();
    grab_.reset();
    picturePage_ = -1;
    updateGeometry();
    changed();
}

void StampPageView::setMarks(std::vector<document::SealMark> marks) {
    marks_ = std::move(marks);
    update();
    describe();
}

void StampPageView::setSignedSeals(std::vector<document::SignedSeal> seals) {
    signed_ = std::move(seals);
    update();
    describe();
}

void StampPageView::setTally(std::vector<document::Stamp> halves) {
    tally_ = std::move(halves);
    update();
    describe();
}

void StampPageView::setPage(int page) {
    page = std::clamp(page, 0, std::max(pageCount() - 1, 0));
    if (page == page_)
        return;
    page_ = page;
    selected_.reset();
    grab_.reset();
    // Another page may be of another shape: as wide, it is as high as it is.
    updateGeometry();
    changed();
}

QRectF StampPageView::pageRect() const {
    if (frames_.empty())
        return {};
    const QSizeF shown = frames_[static_cast<std::size_t>(page_)].shownSize();
    const double scale = pixelsPerMillimetre();
    const QSizeF size(shown.width() * scale, shown.height() * scale);
    return QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
}

double StampPageView::pixelsPerMillimetre() const {
    if (frames_.empty())
        return 1;
    const QSizeF shown = frames_[static_cast<std::size_t>(page_)].shownSize();
    const double across = (width() - 2 * Margin) / shown.width();
    const double down = (height() - 2 * Margin) / shown.height();
    return std::max(0.01, fit_ == Fit::PageWidth ? across : std::min(across, down));
}

void StampPageView::setFit(Fit fit) {
    if (fit == fit_)
        return;
    fit_ = fit;
    updateGeometry();
    update();
}

int StampPageView::heightForWidth(int width) const {
    if (frames_.empty())
        return -1;
    const QSizeF shown = frames_[static_cast<std::size_t>(page_)].shownSize();
    return static_cast<int>(std::ceil(shown.height() * (width - 2 * Margin) / shown.width())) +
           2 * Margin;
}

QPointF StampPageView::toPage(const QPointF& point) const {
    return (point - pageRect().topLeft()) / pixelsPerMillimetre();
}

QPointF StampPageView::toControl(const QPointF& millimetres) const {
    return pageRect().topLeft() + millimetres * pixelsPerMillimetre();
}

QRectF StampPageView::sealRect(const document::Stamp& stamp) const {
    const QSizeF size = look_.size();
    const double scale = pixelsPerMillimetre();
    const QPointF centre = toControl(stamp.centre);
    return QRectF(centre - QPointF(size.width(), size.height()) * scale / 2, size * scale);
}

QPointF StampPageView::clamped(const QPointF& centre) const {
    return centreOnPage(frames_[static_cast<std::size_t>(page_)], centre, look_.size())
        .value_or(centre);
}

bool StampPageView::fits(int page) const {
    return page >= 0 && page < pageCount() &&
           centreOnPage(frames_[static_cast<std::size_t>(page)], {}, look_.size());
}

bool StampPageView::place(const QPointF& centre) {
    if (!fits(page_))
        return false;
    stamps_.push_back({page_, clamped(centre)});
    selected_ = stamps_.size() - 1;
    changed();
    return true;
}

bool StampPageView::placeAtDefault() {
    if (frames_.empty())
        return false;
    return place(document::shownPoint(frames_[static_cast<std::size_t>(page_)],
                                      document::Corner::BottomRight,
                                      QPointF(DefaultInset, DefaultInset)));
}

int StampPageView::placeAll(const std::vector<document::Stamp>& stamps) {
    const int placed = addSeals(stamps_, stamps, frames_, look_.size());
    if (placed == 0)
        return 0;
    selected_.reset();
    grab_.reset();
    changed();
    return placed;
}

void StampPageView::moveSelected(const QPointF& offset) {
    if (!selected_)
        return;
    document::Stamp& stamp = stamps_[*selected_];
    const QPointF moved = clamped(stamp.centre + offset);
    if (moved == stamp.centre)
        return;
    stamp.centre = moved;
    changed();
}

void StampPageView::removeSelected() {
    if (!selected_)
        return;
    stamps_.erase(stamps_.begin() + static_cast<std::ptrdiff_t>(*selected_));
    selected_.reset();
    grab_.reset();
    changed();
}

std::optional<std::size_t> StampPageView::stampAt(const QPointF& point) const {
    for (std::size_t i = stamps_.size(); i-- > 0;) {
        if (stamps_[i].page == page_ && sealRect(stamps_[i]).contains(point))
            return i;
    }
    return std::nullopt;
}

void StampPageView::changed() {
    update();
    describe();
    emit stampsChanged();
}

// What a screen reader says of the control: the page, its seals and where the selected one is.
void StampPageView::describe() {
    const auto onPage = std::count_if(stamps_.begin(), stamps_.end(),
                                      [this](const document::Stamp& s) { return s.page == page_; });
    QString text = QStringLiteral("%1 / %2 ページ。このページの印鑑 %3 個。")
                       .arg(page_ + 1)
                       .arg(pageCount())
                       .arg(onPage);
    const auto marks =
        std::count_if(marks_.begin(), marks_.end(),
                      [this](const document::SealMark& m) { return m.page == page_; });
    if (marks > 0)
        text += QStringLiteral("印鑑を押す印 %1 か所。").arg(marks);
    if (std::any_of(tally_.begin(), tally_.end(),
                    [this](const document::Stamp& s) { return s.page == page_; }))
        text += QStringLiteral("契印あり。");
    const auto signedHere =
        std::count_if(signed_.begin(), signed_.end(),
                      [this](const document::SignedSeal& s) { return s.page == page_; });
    if (signedHere > 0)
        text += QStringLiteral("署名済みの印鑑 %1 個。").arg(signedHere);
    if (selected_) {
        const QPointF centre = stamps_[*selected_].centre;
        text += QStringLiteral("選択中の印鑑の中心: 左から %1 mm、上から %2 mm。")
                    .arg(centre.x(), 0, 'f', 1)
                    .arg(centre.y(), 0, 'f', 1);
    } else {
        text += QStringLiteral("クリックか Insert キーで印鑑を置きます。");
    }
    if (text == accessibleDescription())
        return;
    setAccessibleDescription(text);
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QSize StampPageView::sizeHint() const {
    return {520, 640};
}

QSize StampPageView::minimumSizeHint() const {
    return {200, 240};
}

void StampPageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(128, 128, 128));
    if (frames_.empty())
        return;
    const QRectF page = pageRect();
    const qreal ratio = devicePixelRatioF();
    const QSize wanted = (page.size() * ratio).toSize();
    if (images_ && (picturePage_ != page_ || picture_.size() != wanted)) {
        // The page is drawn as if its units were points; a page whose unit is larger is drawn at
        // as many more dots to the inch.
        const double dpi = pixelsPerMillimetre() * ratio * MillimetresPerInch *
                           frames_[static_cast<std::size_t>(page_)].userUnit;
        picture_ = images_->draw(page_, dpi);
        picturePage_ = page_;
    }
    painter.fillRect(page, Qt::white);
    if (!picture_.isNull())
        painter.drawImage(page, picture_);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The marks found, outlined in orange a little outside their text.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(230, 120, 0), 1.5, Qt::DashLine));
    for (const document::SealMark& mark : marks_) {
        if (mark.page != page_)
            continue;
        const QRectF box(toControl(mark.shown.topLeft()), toControl(mark.shown.bottomRight()));
        painter.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 3, 3);
    }
    // The seals that carry a signature: framed in green, 署名済み over them.
    for (const document::SignedSeal& seal : signed_) {
        if (seal.page != page_)
            continue;
        const QRectF box =
            QRectF(toControl(seal.shown.topLeft()), toControl(seal.shown.bottomRight()))
                .adjusted(-2, -2, 2, 2);
        const QColor green(0, 120, 60);
        painter.setPen(QPen(green, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        const QString label = QStringLiteral("署名済み");
        const QFontMetricsF metrics(font());
        QRectF tag(0, 0, metrics.horizontalAdvance(label) + 6, metrics.height() + 2);
        tag.moveBottomLeft(box.topLeft());
        if (tag.top() < page.top())
            tag.moveTopLeft(box.bottomLeft());
        painter.fillRect(tag, green);
        painter.setPen(Qt::white);
        painter.drawText(tag, Qt::AlignCenter, label);
    }
    // A 契印's halves, each cut at the page's edge as it is printed.
    painter.save();
    painter.setClipRect(page);
    for (const document::Stamp& half : tally_) {
        if (half.page == page_)
            look_.drawing.paint(painter, sealRect(half), QColor(look_.ink));
    }
    painter.restore();
    for (std::size_t i = 0; i < stamps_.size(); ++i) {
        if (stamps_[i].page != page_)
            continue;
        const QRectF seal = sealRect(stamps_[i]);
        look_.drawing.paint(painter, seal, QColor(look_.ink));
        if (selected_ == i) {
            painter.setPen(QPen(hasFocus() ? palette().highlight().color() : QColor(0, 0, 255), 1.5,
                                Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(seal.adjusted(-3, -3, 3, 3));
        }
    }
    if (hasFocus()) {
        // Round the part of the control in sight, in the margin outside the page.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(palette().highlight().color(), FocusFrameWidth, Qt::SolidLine,
                            Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        const QRect shown = visibleRegion().boundingRect();
        painter.drawRect(QRectF(shown).adjusted(FocusFrameWidth / 2.0, FocusFrameWidth / 2.0,
                                                -FocusFrameWidth / 2.0, -FocusFrameWidth / 2.0));
    }
}

void StampPageView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void StampPageView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

void StampPageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || frames_.empty())
        return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    const QPointF point = event->position();
    if (const std::optional<std::size_t> hit = stampAt(point)) {
        selected_ = hit;
        grab_ = toPage(point) - stamps_[*hit].centre;
        changed();
        return;
    }
    if (!pageRect().contains(point))
        return;
    if (place(toPage(point)))
        grab_ = toPage(point) - stamps_[*selected_].centre;
}

void StampPageView::mouseMoveEvent(QMouseEvent* event) {
    if (!grab_ || !selected_ || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    document::Stamp& stamp = stamps_[*selected_];
    const QPointF moved = clamped(toPage(event->position()) - *grab_);
    if (moved != stamp.centre) {
        stamp.centre = moved;
        changed();
    }
}

void StampPageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        grab_.reset();
    QWidget::mouseReleaseEvent(event);
}

void StampPageView::keyPressEvent(QKeyEvent* event) {
    const double step = event->modifiers() & Qt::ShiftModifier ? 10 : 1;
    switch (event->key()) {
    case Qt::Key_Left:
        return moveSelected({-step, 0});
    case Qt::Key_Right:
        return moveSelected({step, 0});
    case Qt::Key_Up:
        return moveSelected({0, -step});
    case Qt::Key_Down:
        return moveSelected({0, step});
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        return removeSelected();
    case Qt::Key_Insert:
        placeAtDefault();
        return;
    case Qt::Key_Space: {
        // The next seal of this page after the selected one, round to the first.
        std::vector<std::size_t> here;
        for (std::size_t i = 0; i < stamps_.size(); ++i)
            if (stamps_[i].page == page_)
                here.push_back(i);
        if (here.empty())
            return;
        const auto after =
            selected_ ? std::upper_bound(here.begin(), here.end(), *selected_) : here.begin();
        selected_ = after == here.end() ? here.front() : *after;
        changed();
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}
