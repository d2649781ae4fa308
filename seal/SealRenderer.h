#pragma once

#include "seal/ColumnPlan.h"
#include "seal/SealDrawing.h"
#include "seal/SealGeometry.h"
#include "seal/SealStyle.h"
#include "seal/SealText.h"

#include <QDate>
#include <QImage>
#include <QLocale>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QString>

// Draws the seal of a surname: the name as a red column on a white 400 × 400
// working image, a red oval around the ink, optionally the date below it, all
// cut out and scaled to exactly 90 pixels high; or the same seal drawn again
// from its outlines at another height, or handed over as outlines.
class SealRenderer {
public:
    static constexpr int WorkingSize = 400;
    static constexpr int SealHeight = 90;

    SealRenderer();

    // Returns the finished seal (32 bits per pixel, 90 pixels high). The
    // name is drawn in its normal form, one cell per character as a user
    // sees it; a name too long for the working image is drawn in the largest
    // cells with which it and its oval fit. Throws std::domain_error
    // "0 による浮動小数点数除算" when nothing was drawn (an empty or blank
    // name without the date).
    QImage render(const QString& name, bool dateFlg, const QDate& today = QDate::currentDate(),
                  const QLocale& locale = QLocale::system());

    // The seal in `style`: style.height pixels high and as wide as the oval's box in proportion,
    // in its ink, on white or, with style.alpha, on clear paper (Format_ARGB32). The column and
    // the oval are placed on the working image as render() places them, so the seal looks the
    // same at every height; at a height other than 90 it is drawn at that height from the
    // outlines, never enlarged or reduced from another picture. Throws as render() does.
    QImage render(const QString& name, bool dateFlg, const SealStyle& style,
                  const QDate& today = QDate::currentDate(),
                  const QLocale& locale = QLocale::system());

    // The seal of `name` as outlines, placed as render() places them. Throws as render() does.
    SealDrawing drawing(const QString& name, bool dateFlg,
                        const QDate& today = QDate::currentDate(),
                        const QLocale& locale = QLocale::system());

    // The full-size drawing of the last call.
    const QImage& workingImage() const { return m_working; }
    // The oval's box of the last call, in working-image pixels.
    const SealBox& lastBox() const { return m_box; }
    // The cell height the last call drew the name in.
    int lastCellHeight() const { return m_cellHeight; }

private:
    // Draws the seal on the working image and returns its box, the date's line included.
    SealBox layOut(const QString& name, bool dateFlg, const QDate& today, const QLocale& locale);
    // The outlines of what the last layOut() drew.
    SealDrawing lastDrawing() const;
    void clearWorkingImage();
    ColumnPlan planAt(const NameColumn& column, int cellHeight) const;
    SealBox drawName(const NameColumn& column, const ColumnPlan& plan);
    SealBox drawNameToFit(const NameColumn& column);

    QImage m_working;
    QRect m_dirty; // of the working image, where the last call drew
    SealBox m_box;
    int m_cellHeight = 0;
    NameColumn m_column; // the last name drawn, as it was planned
    ColumnPlan m_plan;
    QRectF m_ring;       // the line the oval's pen ran along
    QPainterPath m_date; // the date's outlines, when the last call drew it
    NameColumnWriter m_nameWriter;
};

// The separator the locale puts between the parts of a short date.
QString dateSeparator(const QLocale& locale);

// Month and day as "mm/dd" with the locale's separator.
QString sealDateText(const QDate& date, const QLocale& locale);
