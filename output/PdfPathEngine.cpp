/*
 * Turns a painter's calls into PDF content operators. updateState keeps the pen, brush, transform
 * and clip, and each drawPath writes one q ... Q group that sets the clip, the transform as cm,
 * the opacity, the colours and the line settings, then fills or strokes the path. Translucent ink
 * gets a graphics state /A0, /A1, ... and the blend mode gets /B0, and resources() lists them.
 * begin() clears all of it, so content() and resources() are read after one painting.
 */
#include "output/PdfPathEngine.h"

#include "output/PdfSyntax.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>

using output::pdfNumber;

PdfPathEngine::PdfPathEngine()
    : QPaintEngine(QPaintEngine::PrimitiveTransform | QPaintEngine::PainterPaths |
                   QPaintEngine::Antialiasing | QPaintEngine::AlphaBlend) {}

QByteArray PdfPathEngine::resources() const {
    // With neither translucent ink nor a blend mode, the content names no graphics state, so an
    // empty dictionary is enough.
    if (opacities_.isEmpty() && blend_.isEmpty())
        return QByteArrayLiteral("<<>>");
    QByteArray states;
    if (!blend_.isEmpty())
        states += "/B0<</BM/" + blend_ + ">>";
    for (qsizetype i = 0; i < opacities_.size(); ++i)
        states += "/A" + QByteArray::number(i) + ' ' + opacities_[i];
    return "<</ExtGState<<" + states + ">>>>";
}

bool PdfPathEngine::begin(QPaintDevice*) {
    // The blend state is set once, outside every q ... Q group, so it holds for everything painted
    // after it.
    content_ = blend_.isEmpty() ? QByteArray() : QByteArray("/B0 gs\n");
    opacities_.clear();
    transform_ = QTransform();
    pen_ = QPen();
    brush_ = QBrush();
    clipped_ = false;
    clip_ = QPainterPath();
    failed_ = false;
    return true;
}

bool PdfPathEngine::end() {
    return true;
}

void PdfPathEngine::updateState(const QPaintEngineState& given) {
    const DirtyFlags flags = given.state();
    if (flags & DirtyTransform)
        transform_ = given.transform();
    if (flags & DirtyPen)
        pen_ = given.pen();
    if (flags & DirtyBrush)
        brush_ = given.brush();
    // The transform is taken first because setClip maps the path through transform_ and needs the
    // transform that came with this clip.
    if (flags & DirtyClipPath)
        setClip(given.clipPath(), given.clipOperation());
    if (flags & DirtyClipRegion) {
        QPainterPath path;
        path.addRegion(given.clipRegion());
        setClip(path, given.clipOperation());
    }
    if ((flags & DirtyClipEnabled) && !given.isClipEnabled())
        clipped_ = false;
}

void PdfPathEngine::setClip(const QPainterPath& path, Qt::ClipOperation operation) {
    // The clip is kept in device coordinates because drawPath writes it before its own cm, and the
    // transform then in force may differ.
    const QPainterPath mapped = transform_.map(path);
    switch (operation) {
    case Qt::NoClip:
        clipped_ = false;
        clip_ = QPainterPath();
        return;
    case Qt::ReplaceClip:
        clip_ = mapped;
        break;
    case Qt::IntersectClip:
        // clip_ holds an empty path while there is no clip, and intersecting with that would leave
        // nothing, so the new path alone becomes the clip.
        clip_ = clipped_ ? clip_.intersected(mapped) : mapped;
        break;
    }
    clipped_ = true;
}

void PdfPathEngine::writePath(const QPainterPath& path) {
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element& element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            content_ += pdfNumber(element.x) + ' ' + pdfNumber(element.y) + " m\n";
            break;
        case QPainterPath::LineToElement:
            content_ += pdfNumber(element.x) + ' ' + pdfNumber(element.y) + " l\n";
            break;
        case QPainterPath::CurveToElement: {
            // A CurveToElement holds the first control point; the two elements after it hold the
            // second control point and the end, so i skips past them.
            const QPainterPath::Element& second = path.elementAt(i + 1);
            const QPainterPath::Element& end = path.elementAt(i + 2);
            content_ += pdfNumber(element.x) + ' ' + pdfNumber(element.y) + ' ' +
                        pdfNumber(second.x) + ' ' + pdfNumber(second.y) + ' ' + pdfNumber(end.x) +
                        ' ' + pdfNumber(end.y) + " c\n";
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

void PdfPathEngine::writeColour(const QColor& colour, const char* op) {
    const QColor rgb = colour.toRgb();
    content_ += pdfNumber(rgb.redF()) + ' ' + pdfNumber(rgb.greenF()) + ' ' +
                pdfNumber(rgb.blueF()) + ' ' + op + '\n';
}

QByteArray PdfPathEngine::opacityState(qreal fillAlpha, qreal strokeAlpha) {
    const QByteArray opacity =
        "<</ca " + pdfNumber(fillAlpha) + "/CA " + pdfNumber(strokeAlpha) + ">>";
    // Equal opacities share one state: two paths drawn at alpha 0.5 both write /A0 gs, and
    // resources() lists it once.
    qsizetype index = opacities_.indexOf(opacity);
    if (index < 0) {
        index = opacities_.size();
        opacities_.push_back(opacity);
    }
    return "/A" + QByteArray::number(index) + " gs\n";
}

void PdfPathEngine::drawPath(const QPainterPath& path) {
    // Ink that is absent or fully transparent is not drawn, so an invisible path writes no
    // operators.
    const bool fill = brush_.style() != Qt::NoBrush && brush_.color().alpha() > 0;
    const bool stroke = pen_.style() != Qt::NoPen && pen_.brush().style() != Qt::NoBrush &&
                        pen_.color().alpha() > 0;
    if (path.isEmpty() || (!fill && !stroke))
        return;
    // q ... Q keeps the clip, transform and colours to this one path; the next path starts again
    // from the page's own state.
    content_ += "q\n";
    if (clipped_) {
        writePath(clip_);
        content_ += clip_.fillRule() == Qt::OddEvenFill ? "W* n\n" : "W n\n";
    }
    const QTransform& t = transform_;
    content_ += pdfNumber(t.m11()) + ' ' + pdfNumber(t.m12()) + ' ' + pdfNumber(t.m21()) + ' ' +
                pdfNumber(t.m22()) + ' ' + pdfNumber(t.dx()) + ' ' + pdfNumber(t.dy()) + " cm\n";
    const qreal fillAlpha = fill ? brush_.color().alphaF() : 1;
    const qreal strokeAlpha = stroke ? pen_.color().alphaF() : 1;
    if (fillAlpha < 1 || strokeAlpha < 1)
        content_ += opacityState(fillAlpha, strokeAlpha);
    if (fill)
        writeColour(brush_.color(), "rg");
    if (stroke) {
        writeColour(pen_.color(), "RG");
        qreal width = pen_.widthF();
        // A cosmetic pen is as wide on the device whatever the transform.
        if (pen_.isCosmetic()) {
            // A cosmetic width is in device units, so it is divided by the scale that the cm above
            // applies: at a scale of 2, a width of 0 becomes 1 device unit, written as 0.5.
            const qreal scale = std::sqrt(std::abs(t.determinant()));
            width = scale > 0 ? std::max<qreal>(width, 1) / scale : 0;
        }
        const int cap = pen_.capStyle() == Qt::RoundCap ? 1 : pen_.capStyle() == Qt::SquareCap;
        const int join = pen_.joinStyle() == Qt::RoundJoin   ? 1
                         : pen_.joinStyle() == Qt::BevelJoin ? 2
                                                             : 0;
        content_ += pdfNumber(width) + " w " + QByteArray::number(cap) + " J " +
                    QByteArray::number(join) + " j " +
                    pdfNumber(std::max<qreal>(pen_.miterLimit(), 1)) + " M\n";
    }
    writePath(path);
    const bool evenOdd = path.fillRule() == Qt::OddEvenFill;
    if (fill && stroke)
        content_ += evenOdd ? "B*\n" : "B\n";
    else if (fill)
        content_ += evenOdd ? "f*\n" : "f\n";
    else
        content_ += "S\n";
    content_ += "Q\n";
}

void PdfPathEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) {
    if (pointCount < 2)
        return;
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points, points + pointCount)));
    // A polyline is only stroked: the brush is set aside for this one drawPath call and then
    // restored, so an open line is never filled.
    if (mode == PolylineMode) {
        const QBrush brush = brush_;
        brush_ = QBrush();
        drawPath(path);
        brush_ = brush;
        return;
    }
    path.closeSubpath();
    path.setFillRule(mode == OddEvenMode ? Qt::OddEvenFill : Qt::WindingFill);
    drawPath(path);
}

void PdfPathEngine::drawPixmap(const QRectF&, const QPixmap&, const QRectF&) {
    // A picture cannot be written as outlines, so it is left out, painting carries on, and
    // failed() reports the loss.
    failed_ = true;
}

void PdfPathEngine::drawImage(const QRectF&, const QImage&, const QRectF&,
                              Qt::ImageConversionFlags) {
    failed_ = true;
}

void PdfPathEngine::drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) {
    failed_ = true;
}
