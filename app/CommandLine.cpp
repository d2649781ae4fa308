#include "app/CommandLine.h"

#include "app/ArgumentText.h"
#include "app/CommandRun.h"
#include "app/SealOptions.h"
#include "app/StampCommand.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cerrno>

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

} // namespace

Parsed parseArguments(const QStringList& arguments) {
    QCommandLineParser parser;
    const QCommandLineOption format({QStringLiteral("f"), QStringLiteral("format")}, {},
                                    QStringLiteral("format"));
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")}, {},
                                    QStringLiteral("dir"));
    const QCommandLineOption list(QStringLiteral("list"), {}, QStringLiteral("file"));
    const SealOptions seal;
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("V"), QStringLiteral("version")});
    parser.addOptions({format, output, list, force, help, version});
    seal.addTo(parser);
    if (!parser.parse(QStringList{programName()} + arguments))
        return {std::nullopt, parser.errorText()};

    Options options;
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    if (options.help || options.version)
        return {options, {}};

    // An option's value that is not text cannot name a file or a format.
    for (const QCommandLineOption& option :
         QList<QCommandLineOption>{format, output, list} + seal.valueOptions()) {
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
    if (const QString refused = seal.read(parser, options.format, options.style, options.date);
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
               "       inkan stamp DOC.pdf NAME [options]\n"
               "                                      the seal stamped onto a PDF's pages (see\n"
               "                                      inkan stamp --help)\n"
               "\n"
               "Draws the seal (印鑑) of each name and writes it as 印鑑_<name>.<ext>, as the\n"
               "window does, printing the path of each file written; the other kinds as\n"
               "日付印_<name>, 角印_<name> and 丸印_<name>.\n"
               "\n"
               "Options:\n"
               "  -f, --format FORMAT       png, jpg, bmp, svg or pdf (default png)\n"
               "  -o, --output DIR          the folder to write to (default: 印鑑画像 on the\n"
               "                            desktop); \"-\" with one NAME writes the image to\n"
               "                            standard output\n"
               "      --list FILE           read the names from FILE, one a line, in any encoding\n"
               "                            the window reads; blank lines are skipped\n"
               "      --force               write a list even when most of its lines do not look\n"
               "                            like names (program text, addresses, numbers)\n") +
           SealOptions::helpText() +
           QStringLiteral(
               "  -h, --help                show this help\n"
               "  -V, --version             show the version\n"
               "\n"
               "svg and pdf hold the seal's outlines, no picture, on a clear ground; the pdf's\n"
               "page is the seal's box. --height and --size cannot be given together; --alpha is\n"
               "for png (svg and pdf are always clear); --height and --dpi are not for svg and\n"
               "pdf. An option of one kind (--top, --title, ...) given for another is an error.\n"
               "\n"
               "Examples:\n"
               "  inkan 山田                                       認印 (印鑑_山田.png)\n"
               "  inkan --list staff.txt --size 12 --alpha -o seals  for print, clear paper\n"
               "  inkan --kind date --top 受付 --date-style era --size 18 山田\n"
               "                                                    日付印_山田.png\n"
               "  inkan --kind square --size 21 -f pdf 株式会社山田商事\n"
               "                                                    角印_株式会社山田商事.pdf\n"
               "  inkan --kind round --title 代表者印 --size 18 株式会社山田商事\n"
               "                                                    丸印_株式会社山田商事.png\n"
               "\n"
               "A list most of whose lines do not look like names is not written without\n"
               "--force: the first of those lines are reported. Lists of company names for 角印\n"
               "and 丸印 are not asked about.\n"
               "\n"
               "Exit status: 0 when every name was written; 1 when the list could not be read, "
               "did\n"
               "not look like names, or a name was skipped or failed (the others are still\n"
               "written) or standard output could not take the paths; 2 for a usage error; 130 or\n"
               "143 when Ctrl-C or SIGTERM stopped it (the name at hand finishes, every file\n"
               "written is kept, and no half-written file is left).\n");
}

int run(const QStringList& arguments, const Streams& streams) {
    if (!arguments.isEmpty() && arguments.front() == QLatin1String("stamp"))
        return runStamp(arguments.mid(1), streams);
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
