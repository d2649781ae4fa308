#include "app/CommandLine.h"

#include "app/ArgumentText.h"
#include "app/CommandRun.h"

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
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("V"), QStringLiteral("version")});
    parser.addOptions({format, output, list, date, height, size, dpi, color, alpha, help, version});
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
    return QStringLiteral(
        "Usage: inkan                          the window\n"
        "       inkan NAME... [options]        one seal per name\n"
        "       inkan --list FILE [options]    one seal per name of a name list\n"
        "\n"
        "Draws the seal (印鑑) of each surname and writes it as 印鑑_<name>.<ext>, as the\n"
        "window does, printing the path of each file written.\n"
        "\n"
        "Options:\n"
        "  -f, --format FORMAT       png, jpg, bmp, svg or pdf (default png)\n"
        "  -o, --output DIR          the folder to write to (default: 印鑑画像 on the\n"
        "                            desktop); \"-\" with one NAME writes the image to\n"
        "                            standard output\n"
        "      --list FILE           read the names from FILE, one a line, in any encoding\n"
        "                            the window reads; blank lines are skipped\n"
        "      --date                write today's date under the seal\n"
        "      --height PX           the picture's height in pixels, 16 to 4000 (default 90);\n"
        "                            the seal is drawn at that size, not enlarged\n"
        "      --size MM             the seal's height in millimetres, for print: drawn at\n"
        "                            --dpi (default 600) and recorded in the file;\n"
        "                            svg and pdf are this high (default 12)\n"
        "      --dpi N               the resolution recorded in png, jpg and bmp files; with\n"
        "                            --size the pixels are MM / 25.4 x N, without it the\n"
        "                            picture stays 90 pixels high\n"
        "      --alpha               png with an alpha channel: the ink's colour, its\n"
        "                            coverage as alpha, clear paper\n"
        "      --color COLOUR        the ink: #RRGGBB, red or 赤 (#FF0000, the default),\n"
        "                            vermilion or 朱 (#E34234)\n"
        "  -h, --help                show this help\n"
        "  -V, --version             show the version\n"
        "\n"
        "svg and pdf hold the seal's outlines, no picture, on a clear ground; the pdf's page\n"
        "is the seal's box. --height and --size cannot be given together; --alpha is for\n"
        "png (svg and pdf are always clear); --height and --dpi are not for svg and pdf.\n"
        "\n"
        "Example, seals 12 mm high for print, clean over any background:\n"
        "  inkan --list staff.txt --size 12 --alpha -o seals\n"
        "\n"
        "Exit status: 0 when every name was written; 1 when the list could not be read or\n"
        "a name was skipped or failed (the others are still written); 2 for a usage error;\n"
        "130 or 143 when Ctrl-C or SIGTERM stopped it (the files written before stay, the\n"
        "name at hand finishes, and no half-written file is left).\n");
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
