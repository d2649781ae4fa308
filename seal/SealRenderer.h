#pragma once

#include "seal/ColumnPlan.h"
#include "seal/SealDesign.h"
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

#include <array>
#include <memory>

// Draws the seal of a surname: the name as a red column on a white 400 × 400
// working image, a red oval around the ink, optionally the date below it, all
// cut out and scaled to exactly 90 pixels high; or the same seal drawn again
// from its outlines at another height, or handed over as outlines. The other
// kinds of seal (日付印, 角印, 丸印) are laid out as outlines and drawn from them
// at every height.
class SealRenderer {
public:
    static constexpr int WorkingSize = 400;
    static constexpr int SealHeight = 90;
    // The least size in pixels of a character in a picture (the shorter side of the ink its
    // text's characters share), of every kind: a seal whose text would be drawn smaller cannot be
    // read.
    static constexpr double SmallestLetterPixels = 5;
    // The same of a name round a 丸印's ring, whose characters stand turned and condensed, grown
    // alike with the most crowded of them to one weight: smaller, their strokes fade under a
    // pixel and the name is a ring of pink dots (from sixteen characters at 90 pixels).
    static constexpr double SmallestRingLetterPixels = 9;

    SealRenderer();

    // Returns the finished seal (32 bits per pixel, 90 pixels high). The
    // name is drawn in its normal form, one cell per character as a user
    // sees it; a name too long for the working image is drawn in the largest
    // cells with which it and its oval fit. Throws NothingDrawn (a
    // std::domain_error "0 による浮動小数点数除算") when nothing was drawn (an
    // empty or blank name without the date).
    QImage render(const QString& name, bool dateFlg, const QDate& today = QDate::currentDate(),
                  const QLocale& locale = QLocale::system());

    // The seal in `style`: style.height pixels high and as wide as the oval's box in proportion,
    // in its ink, on white or, with style.alpha, on clear paper (Format_ARGB32). The column and
    // the oval are placed on the working image as render() places them, so the seal looks the
    // same at every height; at a height other than 90 it is drawn at that height from the
    // outlines, never enlarged or reduced from another picture. A seal of another kind, face or
    // rim than the plain 認印 is drawn from its outlines at every height. Throws as render()
    // does, and TextDoesNotFit when the text cannot be drawn at all or would be drawn too small
    // to read: a character under SmallestLetterPixels, or a 認印 whose cells are smaller than the
    // other kinds' smallest. The kinds other than 認印 take no date under them: the design's
    // `dated` is the 認印's.
    QImage render(const QString& name, const SealStyle& style,
                  const QDate& today = QDate::currentDate(),
                  const QLocale& locale = QLocale::system());

    // The seal of `name` in `design` as outlines: a 認印 placed as render() places it, in the
    // design's face, its rim growing outward from where the thin one runs; the other kinds as their
    // layouts place them, a date seal's date `today` unless the design gives its day. `name` is the
    // surname of a 認印 and a date seal, the company's name of the company seals. Throws
    // NothingDrawn when the name draws nothing, TextDoesNotFit when it cannot be fitted: a 認印
    // among them when its cells are smaller than the other kinds' smallest, a share of the seal's
    // height.
    SealDrawing drawing(const QString& name, const SealDesign& design = {},
                        const QDate& today = QDate::currentDate(),
                        const QLocale& locale = QLocale::system());

    // The full-size drawing of the last call.
    const QImage& workingImage() const { return m_working; }
    // The oval's box of the last call, in working-image pixels.
    const SealBox& lastBox() const { return m_box; }
    // The cell height the last call drew the name in.
    int lastCellHeight() const { return m_cellHeight; }

private:
    // Draws the seal on the working image in `face` and returns its box, the date's line
    // included.
    SealBox layOut(const QString& name, bool dateFlg, const QDate& today, const QLocale& locale,
                   SealTypeface face = SealTypeface::Gyosho);
    // `outlines` painted `height` pixels high, with paper in the bottom-left corner.
    static QImage paintedOnPaper(SealDrawing outlines, int height);
    // The 認印 of the last layOut() with its oval drawn `rim`.
    SealDrawing mitomeDrawing(RimWeight rim) const;
    NameColumnWriter& writerFor(SealTypeface face);
    // The outlines of what the last layOut() drew.
    SealDrawing lastDrawing() const;
    // The last column's cell as its most narrowed character has it, in working-image pixels.
    qreal narrowestCell() const;
    // The size of the last column's smallest letter (see SealDrawing::smallestLetter).
    qreal lastSmallestLetter() const;
    // Throws TextDoesNotFit when the last column's narrowest cell is under the smallest cell the
    // other kinds give a character, a share of the seal's height.
    void requireLegibleColumn() const;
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
    std::array<std::unique_ptr<NameColumnWriter>, 3> m_writers; // one per face, made when needed
};

// The separator the locale puts between the parts of a short date.
QString dateSeparator(const QLocale& locale);

// Month and day as "mm/dd" with the locale's separator.
QString sealDateText(const QDate& date, const QLocale& locale);
