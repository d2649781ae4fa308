#pragma once

#include "output/ImageFormat.h"
#include "seal/SealStyle.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

// The options that say what seal to draw and how, for every command that draws one: the kind
// and its texts (--kind, --top, --day, --date-style, --title, --no-filler), the face and the rim
// (--face, --rim), the date under a 認印 (--date), and the size, resolution, ink and paper
// (--height, --size, --dpi, --color, --alpha).
class SealOptions {
public:
    SealOptions();

    // Adds the options to `parser`.
    void addTo(QCommandLineParser& parser) const;
    // The options that take a value.
    QList<QCommandLineOption> valueOptions() const;

    // Reads the options `parser` has parsed into `style` for files of `format`, or
    // returns the one-line reason they cannot be had (a wrong value, options that cannot go
    // together, an option that does not belong to the kind, a day the date style cannot write, a
    // --top or --title with a control character), which names the option. Needs no fonts.
    QString read(const QCommandLineParser& parser, output::ImageFormat format,
                 SealStyle& style) const;
    // Once read: the reason why --top or --title is too long for the seal of `style`, naming the
    // option, or nothing. Measures the texts with the seal's fonts, so needs a QGuiApplication.
    QString measureTexts(const QCommandLineParser& parser, output::ImageFormat format,
                         const SealStyle& style) const;

private:
    QString readKind(const QCommandLineParser& parser, SealDesign& design) const;
    QString readSize(const QCommandLineParser& parser, output::ImageFormat format,
                     SealStyle& style) const;
    // --top and --title: no control character.
    QString readTexts(const QCommandLineParser& parser) const;

    QCommandLineOption m_kind;
    QCommandLineOption m_face;
    QCommandLineOption m_rim;
    QCommandLineOption m_top;
    QCommandLineOption m_day;
    QCommandLineOption m_dateStyle;
    QCommandLineOption m_title;
    QCommandLineOption m_noFiller;
    QCommandLineOption m_date;
    QCommandLineOption m_height;
    QCommandLineOption m_size;
    QCommandLineOption m_dpi;
    QCommandLineOption m_color;
    QCommandLineOption m_alpha;
};
