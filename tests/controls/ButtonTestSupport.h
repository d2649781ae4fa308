#pragma once

#include "controls/plButton.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace buttontest {

// The name of a table case, for the test's name.
template <typename Case> std::string caseName(const testing::TestParamInfo<Case>& test) {
    return test.param.name;
}

inline const QColor Ground(0xE6, 0xE6, 0xE6);
inline const QColor Outline(0x75, 0x75, 0x75);

// The button as it shows itself, painted through its own paint event.
inline QImage shot(QWidget* widget) {
    QImage picture(widget->size(), QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    widget->render(&picture);
    return picture;
}

inline QRgb rgb(const QImage& picture, int x, int y) {
    return picture.pixel(x, y) & 0xFFFFFFu;
}

inline QRgb rgb(const QColor& colour) {
    return colour.rgb() & 0xFFFFFFu;
}

// A Japanese face at the first pixel size whose line is `height` high.
inline std::optional<QFont> fontOfHeight(int height) {
    for (int pixels = 6; pixels < 40; ++pixels) {
        QFont font(QStringLiteral("IPAexGothic"));
        font.setPixelSize(pixels);
        if (QFontMetrics(font).height() == height)
            return font;
    }
    return std::nullopt;
}

// One piece of text placed by its left edge and top.
struct PlacedText {
    QString text;
    int left;
    int top;
    QColor colour = Qt::black;
};

// What a plain ground with text on it looks like: the picture a caption
// placed at a given top must give.
inline QImage textPicture(QSize size, const QColor& ground, const QFont& font,
                          const std::vector<PlacedText>& texts) {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(ground);
    QPainter painter(&picture);
    painter.setFont(font);
    for (const PlacedText& placed : texts) {
        painter.setPen(placed.colour);
        painter.drawText(QPoint(placed.left, placed.top + painter.fontMetrics().ascent()),
                         placed.text);
    }
    return picture;
}

// A plain flat button: no gradient, no frame, black text.
inline void makePlain(TplButton* button) {
    button->SetGradation(false);
    button->SetColor(Ground);
    button->SetButtonStyle(bsFlatNoFrame);
    button->Image()->SetVisible(false);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// A shown, active top-level window for buttons to live on.
struct ShownForm {
    QWidget form;

    ShownForm() {
        form.resize(300, 200);
        form.show();
        QApplication::setActiveWindow(&form);
        (void)QTest::qWaitForWindowActive(&form);
    }
};

} // namespace buttontest
