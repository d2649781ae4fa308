#include "seal/OutlineFill.h"
#include "seal/SealText.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const QRgb Red = qRgb(255, 0, 0);

QImage paper(int size = 200) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

double coverAt(const QImage& image, int x, int y) {
    return (255 - qGreen(image.pixel(x, y))) / 255.0;
}

// The same outline filled by QPainter, smoothed, and by fillOutline: how far apart they lie.
struct Comparison {
    double worst = 0;   // the largest difference of one pixel's cover
    double inkOurs = 0; // the covers added up
    double inkPainter = 0;
};

Comparison compare(const QPainterPath& outline, const QTransform& transform, int size = 200) {
    QImage ours = paper(size);
    fillOutline(ours, outline, transform, Red);
    QImage painted = paper(size);
    {
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setTransform(transform);
        painter.fillPath(outline, QColor(Red));
    }
    Comparison result;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            result.worst =
                std::max(result.worst, std::abs(coverAt(ours, x, y) - coverAt(painted, x, y)));
            result.inkOurs += coverAt(ours, x, y);
            result.inkPainter += coverAt(painted, x, y);
        }
    }
    return result;
}

TEST(OutlineFill, FillsTheBrushFacesCharactersAsAPainterDoes) {
    NameColumnWriter writer;
    const NameColumn column = writer.layout(QStringLiteral("山田藤森さとうルーカス齋"));
    ASSERT_EQ(column.size(), 12);
    for (qsizetype i = 0; i < column.size(); ++i) {
        // A cell of 70 pixels, squeezed a little and put off the pixel grid.
        const QTransform transform =
            QTransform::fromScale(0.9 * 70, 70) * QTransform::fromTranslate(100.3, 40.6);
        const Comparison result = compare(column[i].outline(), transform);
        EXPECT_LT(result.worst, 0.2) << i;
        EXPECT_NEAR(result.inkOurs, result.inkPainter, 0.01 * result.inkPainter) << i;
        EXPECT_GT(result.inkOurs, 100) << i;
    }
}

TEST(OutlineFill, CoversEachPixelByTheShareTheOutlineEncloses) {
    QPainterPath square;
    square.addRect(QRectF(10.25, 20.5, 10.5, 5)); // from x 10.25 to 20.75, y 20.5 to 25.5
    QImage image = paper();
    const QRect touched = fillOutline(image, square, QTransform(), Red);
    EXPECT_EQ(touched, QRect(QPoint(10, 20), QPoint(20, 25)));
    EXPECT_NEAR(coverAt(image, 15, 22), 1.0, 1e-9);
    EXPECT_NEAR(coverAt(image, 10, 22), 0.75, 0.01);
    EXPECT_NEAR(coverAt(image, 20, 22), 0.75, 0.01);
    EXPECT_NEAR(coverAt(image, 15, 20), 0.5, 0.01);
    EXPECT_NEAR(coverAt(image, 10, 20), 0.375, 0.01);
    EXPECT_EQ(coverAt(image, 9, 22), 0);
    EXPECT_EQ(coverAt(image, 21, 22), 0);
    EXPECT_EQ(coverAt(image, 15, 26), 0);
}

TEST(OutlineFill, OverlappingFiguresFillOnceWhicheverWayRound) {
    // Two squares drawn the same way round overlap; a third, the other way round, lies inside
    // the second. The non-zero rule fills all of it once.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRect(QRectF(20, 20, 60, 60));
    path.addRect(QRectF(50, 50, 60, 60));
    QPainterPath reversed;
    reversed.moveTo(70, 70);
    reversed.lineTo(70, 90);
    reversed.lineTo(90, 90);
    reversed.lineTo(90, 70);
    reversed.closeSubpath();
    path.addPath(reversed);
    const Comparison result = compare(path, QTransform());
    EXPECT_LT(result.worst, 0.01);
    QImage image = paper();
    fillOutline(image, path, QTransform(), Red);
    EXPECT_EQ(image.pixel(60, 60), Red) << "where the two overlap";
    EXPECT_EQ(image.pixel(80, 80), qRgb(255, 255, 255)) << "inside the reversed square";
}

TEST(OutlineFill, CurvesAreFollowedClosely) {
    QPainterPath circle;
    circle.addEllipse(QPointF(100, 100), 60.3, 40.7);
    const Comparison result = compare(circle, QTransform());
    EXPECT_LT(result.worst, 0.1);
    // Within a twentieth of a pixel of the edge all round, and no further.
    EXPECT_NEAR(result.inkOurs, M_PI * 60.3 * 40.7, 0.05 * 2 * M_PI * 60.3);
}

TEST(OutlineFill, AnOutlinePastThePicturesEdgesIsCut) {
    QPainterPath circle;
    circle.addEllipse(QPointF(20, 30), 50, 45);
    for (const QTransform& transform :
         {QTransform(), QTransform::fromTranslate(150, 150), QTransform::fromTranslate(-10, 170)}) {
        const Comparison result = compare(circle, transform);
        EXPECT_LT(result.worst, 0.1);
        EXPECT_NEAR(result.inkOurs, result.inkPainter, 0.01 * result.inkPainter + 1);
    }
    QImage image = paper();
    EXPECT_TRUE(fillOutline(image, circle, QTransform::fromTranslate(500, 0), Red).isNull());
}

} // namespace
