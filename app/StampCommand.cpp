#include "app/StampCommand.h"

#include "app/ArgumentText.h"
#include "app/CommandOptions.h"
#include "app/CommandStreams.h"
#include "app/HelpText.h"
#include "app/SealOptions.h"
#include "document/StampDocument.h"
#include "document/StampError.h"
#include "output/OutputNames.h"
#include "platform/NameText.h"
#include "platform/StopSignals.h"
#include "seal/SealRenderer.h"
#include "seal/TextDoesNotFit.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <climits>
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>

#include <sys/stat.h>

namespace commandline {

namespace {

std::optional<document::Corner> cornerNamed(const QString& name) {
    using document::Corner;
    const struct {
        const char* latin;
        const char16_t* japanese;
        Corner corner;
    } corners[] = {{"top-left", u"左上", Corner::TopLeft},
                   {"top-right", u"右上", Corner::TopRight},
                   {"bottom-left", u"左下", Corner::BottomLeft},
                   {"bottom-right", u"右下", Corner::BottomRight}};
    for (const auto& row : corners) {
        if (name.toLower() == QLatin1StringView(row.latin) ||
            name == QString::fromUtf16(row.japanese))
            return row.corner;
    }
    return std::nullopt;
}

// "X,Y" in millimetres, neither negative.
std::optional<QPointF> offsetNamed(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2)
        return std::nullopt;
    bool okX = false;
    bool okY = false;
    const double x = parts[0].trimmed().toDouble(&okX);
    const double y = parts[1].trimmed().toDouble(&okY);
    if (!okX || !okY || !std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0)
        return std::nullopt;
    return QPointF(x, y);
}

// Whether `out` is "-" or names the file that standard output (`stream`) is open on, such as
// /dev/stdout: the stamped document is then written there rather than put in its place.
bool namesStandardOutput(const QString& out, std::FILE* stream) {
    if (out == QLatin1String("-"))
        return true;
    struct stat named {};
    struct stat open {};
    return ::stat(QFile::encodeName(out).constData(), &named) == 0 &&
           ::fstat(::fileno(stream), &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

} // namespace

std::optional<PageRange> pagesNamed(const QString& pages, int count) {
    const QString text = pages.trimmed().toLower();
    if (count < 1)
        return std::nullopt;
    if (text == QLatin1String("first"))
        return PageRange{0, 0};
    if (text == QLatin1String("last"))
        return PageRange{count - 1, count - 1};
    if (text == QLatin1String("all"))
        return PageRange{0, count - 1};
    static const QRegularExpression range(QStringLiteral("^(\\d+)(?:-(\\d+))?$"));
    const QRegularExpressionMatch match = range.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    bool okFirst = false;
    bool okLast = true;
    const int first = match.captured(1).toInt(&okFirst);
    const int last = match.captured(2).isEmpty() ? first : match.captured(2).toInt(&okLast);
    if (!okFirst || !okLast || first < 1 || last < first || last > count)
        return std::nullopt;
    return PageRange{first - 1, last - 1};
}

ParsedStamp parseStampArguments(const QStringList& arguments, Checks checks) {
    QCommandLineParser parser;
    const auto tableOption = [](const char* name) {
        return optionFor(Command::Stamp, QString::fromLatin1(name));
    };
    const QCommandLineOption page = tableOption("page");
    const QCommandLineOption at = tableOption("at");
    const QCommandLineOption from = tableOption("from");
    const QCommandLineOption output = tableOption("output");
    const QCommandLineOption force = tableOption("force");
    const QCommandLineOption help = tableOption("help");
    const SealOptions seal;
    parser.addOptions({page, at, from, output, force, help});
    seal.addTo(parser);
    if (!parser.parse(QStringList{programName() + QStringLiteral(" stamp")} + arguments))
        return {std::nullopt, parserErrorText(parser)};

    StampOptions options;
    options.help = parser.isSet(help);
    if (options.help)
        return {options, {}};
    for (const QCommandLineOption& option :
         QList<QCommandLineOption>{page, at, from, output} + seal.valueOptions()) {
        if (holdsUndecodableBytes(parser.value(option)))
            return {std::nullopt,
                    QStringLiteral("--%1 の値がシステムの文字コード (UTF-8) のテキストではありま"
                                   "せん: %2")
                        .arg(option.names().back(), shownArgument(parser.value(option)))};
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return {std::nullopt, QStringLiteral("押印する PDF が指定されていません。")};
    if (positional.size() < 2)
        return {std::nullopt, QStringLiteral("名前が指定されていません。")};
    if (positional.size() > 2)
        return {std::nullopt, QStringLiteral("押印する PDF と名前は一つずつ指定してください: %1")
                                  .arg(shownArgument(positional.mid(2).join(QLatin1Char(' '))))};
    options.document = positional[0];
    options.name = positional[1];
    if (holdsUndecodableBytes(options.document) || holdsUndecodableBytes(options.name))
        return {std::nullopt, QStringLiteral("文書名か名前がシステムの文字コード (UTF-8) のテキスト"
                                             "ではありません: %1")
                                  .arg(shownArgument(positional.join(QLatin1Char(' '))))};
    if (parser.isSet(page)) {
        options.pages = parser.value(page);
        // Whether the pages are in the document is seen once it is open.
        if (!pagesNamed(options.pages, INT_MAX))
            return {
                std::nullopt,
                QStringLiteral("--page の値「%1」は使えません。ページ番号 (1 から)、N-M、first、"
                               "last、all のどれかを指定してください。")
                    .arg(options.pages)};
    }
    if (parser.isSet(at)) {
        const std::optional<QPointF> offset = offsetNamed(parser.value(at));
        if (!offset)
            return {
                std::nullopt,
                QStringLiteral("--at の値「%1」は使えません。X,Y (ミリメートル、0 以上) を指定し"
                               "てください。")
                    .arg(parser.value(at))};
        options.at = *offset;
    }
    if (parser.isSet(from)) {
        const std::optional<document::Corner> corner = cornerNamed(parser.value(from));
        if (!corner)
            return {std::nullopt,
                    QStringLiteral("--from の値「%1」は使えません。top-left、top-right、"
                                   "bottom-left、bottom-right のどれかを指定してください。")
                        .arg(parser.value(from))};
        options.from = *corner;
    }
    options.output = parser.value(output);
    if (parser.isSet(output) && options.output.isEmpty())
        return {std::nullopt, QStringLiteral("出力ファイル名が空です。")};
    options.force = parser.isSet(force);
    if (const QString refused = seal.read(parser, output::ImageFormat::Pdf, options.style);
        !refused.isEmpty())
        return {std::nullopt, refused};
    if (checks == Checks::All) {
        if (const QString refused =
                seal.measureTexts(parser, output::ImageFormat::Pdf, options.style);
            !refused.isEmpty())
            return {std::nullopt, refused};
    }
    return {options, {}};
}

int runStamp(const QStringList& arguments, const Streams& streams, Checks checks) {
    const auto report = [&](const QString& message) {
        writeText(streams.err, programName() + QStringLiteral(": ") + message + QLatin1Char('\n'));
    };
    const ParsedStamp parsed = parseStampArguments(arguments, checks);
    if (!parsed.options) {
        report(parsed.error + QStringLiteral("\n詳しくは「inkan stamp --help」を見てください。"));
        return UsageError;
    }
    const StampOptions& options = *parsed.options;
    if (options.help) {
        writeText(streams.out, stampHelpText());
        return flushed(streams.out) ? Success : Failure;
    }
    if (checks == Checks::WithoutFonts)
        throw std::logic_error("a stamp run before the seal's fonts can be had");
    const QString name = normalizedName(options.name);
    if (isBlankName(name)) {
        report(QStringLiteral("名前が空白です。"));
        return Failure;
    }
    if (const QString reason = output::refusedSealTextReason(name); !reason.isEmpty()) {
        report(QStringLiteral("名前「%1」には%2。").arg(output::shownFileName(name), reason));
        return Failure;
    }
    const QString out =
        options.output.isEmpty() ? document::stampedCopyPath(options.document) : options.output;
    const bool toOutput = namesStandardOutput(out, streams.out);
    // From here on, Ctrl-C and SIGTERM give the copy up and leave nothing of it behind.
    stopsignals::install();
    const auto stopAsked = [] { return stopsignals::received() != 0; };
    try {
        const document::StampDocument pdf(options.document);
        const std::optional<PageRange> pages = pagesNamed(options.pages, pdf.pageCount());
        if (!pages) {
            report(
                QStringLiteral("--page %1 のページはこの文書にありません (%2 ページの文書です)。")
                    .arg(options.pages)
                    .arg(pdf.pageCount()));
            return Failure;
        }
        if (!toOutput && !options.force && output::isTaken(out)) {
            report(
                QStringLiteral("%1 はすでにあります。置き換えるには --force を指定してください。")
                    .arg(out));
            return Failure;
        }
        SealRenderer renderer;
        const document::SealLook look = document::sealLookOf(renderer, name, options.style);
        std::vector<document::Stamp> stamps;
        for (int page = pages->first; page <= pages->last; ++page)
            stamps.push_back(
                {page, document::shownPoint(pdf.frame(page), options.from, options.at)});
        const QByteArray update = pdf.update(look, stamps);
        if (toOutput) {
            std::fflush(streams.out);
            pdf.writeTo(::fileno(streams.out), update, stopAsked);
            return Success;
        }
        pdf.write(out, update, stopAsked);
    } catch (const document::StampStopped&) {
        return stopsignals::exitStatus(stopsignals::received());
    } catch (const TextDoesNotFit& error) {
        report(QStringLiteral("「%1」の印影を作成できません: %2")
                   .arg(name, QString::fromUtf8(error.what())));
        return Failure;
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
        return Failure;
    }
    writeText(streams.out, out + QLatin1Char('\n'));
    if (flushed(streams.out))
        return Success;
    report(cannotWriteOut());
    return Failure;
}

} // namespace commandline
