#include "app/CommandLine.h"

#include "app/ArgumentText.h"
#include "app/CommandRun.h"
#include "app/HelpText.h"
#include "platform/MessageLanguage.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <unistd.h>

namespace commandline {

namespace {

std::optional<output::ImageFormat> formatNamed(const QString& name) {
    using output::ImageFormat;
    for (const ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg, ImageFormat::Bmp,
                                     ImageFormat::Svg, ImageFormat::Pdf}) {
        if (name.toLower() == output::extensionOf(format))
            return format;
    }
    return std::nullopt;
}

constexpr double MostMillimetres = 1000;
constexpr int MostDotsPerInch = 9600;

QString refusedValue(const QString& option, const QString& value, const QString& wanted) {
    return QStringLiteral("%1 の値「%2」は使えません。%3を指定してください。")
        .arg(option, value, wanted);
}

// The size, resolution, ink and paper that the options ask for, or why they cannot be had.
QString readStyle(const QCommandLineParser& parser, const QCommandLineOption& height,
                  const QCommandLineOption& size, const QCommandLineOption& dpi,
                  const QCommandLineOption& color, const QCommandLineOption& alpha,
                  Options& options) {
    SealStyle& style = options.style;
    const bool vector = output::isVectorFormat(options.format);
    if (parser.isSet(height)) {
        bool ok = false;
        style.height = parser.value(height).toInt(&ok);
        if (!ok || style.height < SealStyle::LeastHeight || style.height > SealStyle::MostHeight)
            return refusedValue(QStringLiteral("--height"), parser.value(height),
                                QStringLiteral("%1 から %2 までの整数 (画素)")
                                    .arg(SealStyle::LeastHeight)
                                    .arg(SealStyle::MostHeight));
    }
    if (parser.isSet(size)) {
        bool ok = false;
        style.millimetres = parser.value(size).toDouble(&ok);
        if (!ok || !std::isfinite(style.millimetres) || style.millimetres <= 0 ||
            style.millimetres > MostMillimetres)
            return refusedValue(
                QStringLiteral("--size"), parser.value(size),
                QStringLiteral("0 より大きく %1 以下の数 (ミリメートル)").arg(MostMillimetres));
    }
    if (parser.isSet(dpi)) {
        bool ok = false;
        style.dotsPerInch = parser.value(dpi).toInt(&ok);
        if (!ok || style.dotsPerInch < 1 || style.dotsPerInch > MostDotsPerInch)
            return refusedValue(QStringLiteral("--dpi"), parser.value(dpi),
                                QStringLiteral("1 から %1 までの整数").arg(MostDotsPerInch));
    }
    if (parser.isSet(height) && parser.isSet(size))
        return QStringLiteral("--height と --size は一緒に指定できません。");
    if (vector && (parser.isSet(height) || parser.isSet(dpi)))
        return QStringLiteral("--height と --dpi は画素の画像 (png、jpg、bmp) のためのものです。"
                              "svg と pdf の大きさは --size で指定してください。");
    if (parser.isSet(size) && !vector) {
        if (style.dotsPerInch == 0)
            style.dotsPerInch = SealStyle::DefaultDotsPerInch;
        style.height = pixelHeightFor(style.millimetres, style.dotsPerInch);
        if (style.height < SealStyle::LeastHeight || style.height > SealStyle::MostHeight)
            return QStringLiteral(
                       "--size %1 mm を %2 dpi で描くと高さが %3 画素になります。"
                       "%4 から %5 画素になるように --size か --dpi を指定してください。")
                .arg(parser.value(size))
                .arg(style.dotsPerInch)
                .arg(style.height)
                .arg(SealStyle::LeastHeight)
                .arg(SealStyle::MostHeight);
    }
    if (parser.isSet(color)) {
        const std::optional<QRgb> ink = inkNamed(parser.value(color));
        if (!ink)
            return refusedValue(QStringLiteral("--color"), parser.value(color),
                                QStringLiteral("#RRGGBB、red (赤)、vermilion (朱) のどれか"));
        if (!readableInk(*ink))
            return QStringLiteral("--color の色「%1」は白い紙の上では薄すぎて読めません"
                                  " (白との明暗比 %2:1。%3:1 以上が要ります)。"
                                  "もっと濃い色を指定してください。")
                .arg(parser.value(color))
                .arg(contrastWithWhite(*ink), 0, 'f', 2)
                .arg(SealStyle::LeastInkContrast, 0, 'f', 0);
        style.ink = *ink;
    }
    style.alpha = parser.isSet(alpha);
    if (style.alpha &&
        (options.format == output::ImageFormat::Jpeg || options.format == output::ImageFormat::Bmp))
        return QStringLiteral("--alpha は png、svg、pdf でだけ使えます (jpg と bmp には透明な"
                              "地がありません)。");
    return {};
}

} // namespace

Parsed parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption format({QStringLiteral("f"), QStringLiteral("format")}, {},
                                    QStringLiteral("format"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, {},
                                    QStringLiteral("dir"));
    const QCommandLineOption list(QStringLiteral("list"), {}, QStringLiteral("file"));
    const QCommandLineOption date(QStringLiteral("date"));
    const QCommandLineOption height(QStringLiteral("height"), {}, QStringLiteral("px"));
    const QCommandLineOption size(QStringLiteral("size"), {}, QStringLiteral("mm"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), {}, QStringLiteral("n"));
    const QCommandLineOption color(QStringLiteral("color"), {}, QStringLiteral("colour"));
    const QCommandLineOption alpha(QStringLiteral("alpha"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("V"), QStringLiteral("version")});
    parser.addOptions(
        {format, output, list, date, height, size, dpi, color, alpha, force, help, version});
    if (!parser.parse(QStringList{programName()} + arguments))
        return {std::nullopt, parser.errorText()};

    Options options;
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    if (options.help || options.version)
        return {options, {}};

    // An option's value that is not text cannot name a file or a format.
    for (const QCommandLineOption& option : {format, output, list, height, size, dpi, color}) {
        const QString value = parser.value(option);
        if (!holdsUndecodableBytes(value))
            continue;
        const auto given = std::find_if(arguments.begin(), arguments.end(), [&](const QString& a) {
            return holdsUndecodableBytes(a) && a.endsWith(value);
        });
        const QString name = option.names().back();
        return {std::nullopt,
                QStringLiteral("%1%2 の値 (%3 番目の引数) がシステムの文字コード (UTF-8) の"
                               "テキストではありません: %4")
                    .arg(name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), name)
                    .arg(given - arguments.begin() + 1)
                    .arg(shownArgument(value))};
    }

    options.names = parser.positionalArguments();
    options.listFile = parser.value(list);
    options.date = parser.isSet(date);
    options.force = parser.isSet(force);
    if (parser.isSet(format)) {
        const std::optional<output::ImageFormat> named = formatNamed(parser.value(format));
        if (!named)
            return {
                std::nullopt,
                QStringLiteral(
                    "形式「%1」は使えません。png、jpg、bmp、svg、pdf のどれかを指定してください。")
                    .arg(parser.value(format))};
        options.format = *named;
    }
    if (const QString refused = readStyle(parser, height, size, dpi, color, alpha, options);
        !refused.isEmpty())
        return {std::nullopt, refused};
    const QString dir = parser.value(output);
    if (parser.isSet(output) && dir.isEmpty())
        return {std::nullopt, QStringLiteral("出力フォルダーが空です。")};
    options.toStdout = dir == QLatin1String("-");
    if (!options.toStdout)
        options.outputDir = dir;

    if (parser.isSet(list) && options.listFile.isEmpty())
        return {std::nullopt, QStringLiteral("名前リストのファイル名が空です。")};
    if (!options.listFile.isEmpty() && !options.names.isEmpty())
        return {std::nullopt, QStringLiteral("名前と --list は一緒に指定できません。")};
    if (options.listFile.isEmpty() && options.names.isEmpty())
        return {std::nullopt, QStringLiteral("名前が指定されていません。")};
    if (options.toStdout && (options.names.size() != 1 || !options.listFile.isEmpty()))
        return {
            std::nullopt,
            QStringLiteral(
                "「-o -」は画像を一つ標準出力に書き出します。名前を一つだけ指定してください。")};
    return {options, {}};
}

void reserveStandardStreams() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lowest free number is the one closed.
        const int reserved = ::open("/dev/null", fd == STDERR_FILENO ? O_WRONLY : O_RDONLY);
        if (reserved >= 0 && reserved != fd)
            ::close(reserved);
    }
}

QString helpText() {
    return japaneseMessages() ? japaneseHelpText() : englishHelpText();
}

int run(const QStringList& arguments, const Streams& streams) {
    const Parsed parsed = parseArguments(arguments);
    if (!parsed.options) {
        writeText(streams.err, programName() + QStringLiteral(": ") + parsed.error +
                                   QStringLiteral("\n詳しくは「inkan --help」を見てください。\n"));
        return UsageError;
    }
    const Options& options = *parsed.options;
    if (options.help || options.version) {
        writeText(streams.out, options.help
                                   ? helpText()
                                   : programName() + QLatin1Char(' ') +
                                         QStringLiteral(INKAN_VERSION) + QLatin1Char('\n'));
        if (flushed(streams.out))
            return Success;
        writeText(streams.err,
                  programName() + QStringLiteral(": ") + cannotWriteOut() + QLatin1Char('\n'));
        return Failure;
    }
    return runCommand(options, streams);
}

} // namespace commandline
