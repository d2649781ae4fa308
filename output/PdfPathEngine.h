#pragma once

#include <QBrush>
#include <QByteArray>
#include <QList>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QTransform>

// A paint engine that writes what is painted as the operators of a PDF content stream: paths
// filled and stroked in their colours, under the painter's transform and clip. Text arrives as
// its outlines. It holds outlines only: a picture drawn through it is not written, and failed()
// says so afterwards.
class PdfPathEngine : public QPaintEngine {
public:
    PdfPathEngine();

    // The operators written so far.
    const QByteArray& content() const { return content_; }
    // The resource dictionary the content needs (its graphics states for translucent ink), as
    // PDF text, "<<>>" when it needs none.
    QByteArray resources() const;
    // Whether something that is not an outline (a picture) was painted and left out.
    bool failed() const { return failed_; }
    // The blend mode everything is painted in ("Multiply": the ink darkens what lies under it,
    // as ink on paper does); none for the normal one. Takes effect at the next begin().
    void setBlendMode(const QByteArray& mode) { blend_ = mode; }

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPath(const QPainterPath& path) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override;
    void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap,
                         const QPointF& offset) override;
    Type type() const override { return QPaintEngine::User; }

private:
    void writePath(const QPainterPath& path);
    void writeColour(const QColor& colour, const char* op);
    QByteArray opacityState(qreal fillAlpha, qreal strokeAlpha);
    void setClip(const QPainterPath& path, Qt::ClipOperation operation);

    QByteArray content_;
    QList<QByteArray> opacities_; // the graphics states, /A0, /A1, ... in order
    QTransform transform_;
    QPen pen_;
    QBrush brush_;
    bool clipped_ = false;
    QPainterPath clip_; // in the device's coordinates
    bool failed_ = false;
    QByteArray blend_;
};
