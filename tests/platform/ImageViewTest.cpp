/*
 * Checks how ImageView places a picture: setImage scales it down into the view keeping its
 * proportions, never up, and centres it. imageRect reports the result, rendering paints only
 * there, clear empties it, and mouse moves come out as view coordinates.
 */
#include "platform/ImageView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::red);
    return image;
}

struct FitCase {
    QSize picture;
    QRect shown; // in a 100 × 89 view
};

class ImageViewFit : public testing::TestWithParam<FitCase> {};

TEST_P(ImageViewFit, ShrinksProportionallyNeverEnlargesAndCentres) {
    ImageView view;
    view.resize(100, 89);
    view.setImage(picture(GetParam().picture.width(), GetParam().picture.height()));
    EXPECT_EQ(view.imageRect(), GetParam().shown);
}

// Sizes are rounded and offsets halved and truncated: 90×90 scales by 89/90 to 89×89 at x =
// (100−89)/2 = 5, and 10×300 gives a width of 2.97, hence 3, at x = 48.
INSTANTIATE_TEST_SUITE_P(Pictures, ImageViewFit,
                         testing::Values(FitCase{{50, 40}, QRect(25, 24, 50, 40)}, // fits: own size
                                         FitCase{{100, 89}, QRect(0, 0, 100, 89)}, // exactly fits
                                         FitCase{{102, 90}, QRect(0, 0, 100, 88)}, // wide seal
                                         FitCase{{90, 90}, QRect(5, 0, 89, 89)},   // square seal
                                         FitCase{{200, 50}, QRect(0, 32, 100, 25)}, // much wider
                                         FitCase{{10, 300}, QRect(48, 0, 3, 89)},   // much taller
                                         FitCase{{99, 90}, QRect(1, 0, 98, 89)}));  // 山田

TEST(ImageView, DrawsThePictureWhereItSaysAndNothingElse) {
    ImageView view;
    view.resize(100, 89);
    view.setImage(picture(50, 40));
    QImage shot(view.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    view.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // On the white shot, (50,44) lies inside (25,24,50,40), while (24,44) and (50,23) sit one
    // pixel left of it and one pixel above it.
    EXPECT_EQ(shot.pixel(50, 44), qRgb(255, 0, 0));
    EXPECT_EQ(shot.pixel(24, 44), qRgb(255, 255, 255));
    EXPECT_EQ(shot.pixel(50, 23), qRgb(255, 255, 255));
}

TEST(ImageView, ClearRemovesThePicture) {
    ImageView view;
    view.setImage(picture(5, 5));
    ASSERT_TRUE(view.hasImage());
    view.clear();
    EXPECT_FALSE(view.hasImage());
    EXPECT_TRUE(view.imageRect().isNull());
}

TEST(ImageView, ReportsMouseMovementInViewCoordinates) {
    ImageView view;
    view.resize(100, 89);
    view.show();
    // Only the last signal is checked, since more than one move may be reported.
    QSignalSpy spy(&view, &ImageView::mouseMoved);
    QTest::mouseMove(&view, QPoint(12, 7));
    ASSERT_GE(spy.count(), 1);
    EXPECT_EQ(spy.last().at(0).toInt(), 12);
    EXPECT_EQ(spy.last().at(1).toInt(), 7);
}

} // namespace
