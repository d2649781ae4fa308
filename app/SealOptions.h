#pragma once

#include "output/SignImageWriter.h"
#include "seal/SealStyle.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

class QCommandLineParser;

namespace commandline {

// The options that say what the seal looks like (--date, --height, --size, --dpi, --color,
// --alpha), read the same way by every command that draws one.
class SealOptions {
public:
    SealOptions();

    // Every one of them, to add to a parser.
    QList<QCommandLineOption> options() const;
    // Those that take a value.
    QList<QCommandLineOption> valued() const;

    // Reads what `parser` found into `style` and `date`, for a seal written in `format`;
    // returns the one-line reason why they cannot be had, or nothing.
    QString read(const QCommandLineParser& parser, output::ImageFormat format, SealStyle& style,
                 bool& date) const;

private:
    QCommandLineOption date_;
    QCommandLineOption height_;
    QCommandLineOption size_;
    QCommandLineOption dpi_;
    QCommandLineOption color_;
    QCommandLineOption alpha_;
};

} // namespace commandline
