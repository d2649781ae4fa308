#pragma once

#include "seal/ColumnPlan.h"
#include "seal/SealGeometry.h"
#include "seal/SealText.h"

#include <QDate>
#include <QImage>
#include <QLocale>
#include <QRect>
#include <QString>

// Draws the seal of a surname: the name as a red column on a white 400 × 400
// working image, a red oval around the ink, optionally the date below it, all
// cut out and scaled to exactly 90 pixels high.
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

    // The full-size drawing of the last call.
    const QImage& workingImage() const { return m_working; }
    // The oval's box of the last call, in working-image pixels.
    const SealBox& lastBox() const { return m_box; }
    // The cell height the last call drew the name in.
    int lastCellHeight() const { return m_cellHeight; }

private:
    void clearWorkingImage();
    ColumnPlan planAt(const NameColumn& column, int cellHeight) const;
    SealBox drawName(const NameColumn& column, const ColumnPlan& plan);
    SealBox drawNameToFit(const NameColumn& column);

    QImage m_working;
    QRect m_dirty; // of the working image, where the last call drew
    SealBox m_box;
    int m_cellHeight = 0;
    NameColumnWriter m_nameWriter;
};

// The separator the locale puts between the parts of a short date.
QString dateSeparator(const QLocale& locale);

// Month and day as "mm/dd" with the locale's separator.
QString sealDateText(const QDate& date, const QLocale& locale);
