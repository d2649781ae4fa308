#include "app/CommandLine.h"

#include "app/ArgumentText.h"
#include "app/CommandRun.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace commandline {

namespace {

std::optional<output::ImageFormat> formatNamed(const QString& name) {
    const QString lower = name.toLower();
    if (lower == QLatin1String("png"))
        return output::ImageFormat::Png;
    if (lower == QLatin1String("jpg"))
        return output::ImageFormat::Jpeg;
    if (lower == QLatin1String("bmp"))
        return output::ImageFormat::Bmp;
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
    const QCommandLineOption date(QStringLiteral("date"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("V"), QStringLiteral("version")});
    parser.addOptions({format, output, list, date, help, version});
    if (!parser.parse(QStringList{programName()} + arguments))
        return {std::nullopt, parser.errorText()};

    Options options;
    options.help = parser.isSet(help);
    options.version = parser.isSet(version);
    if (options.help || options.version)
        return {options, {}};

    // An option's value that is not text cannot name a file or a format.
    for (const QCommandLineOption& option : {format, output, list}) {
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
                QStringLiteral("形式「%1」は使えません。png、jpg、bmp のどれかを指定してください。")
                    .arg(parser.value(format))};
        options.format = *named;
    }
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
        "  -f, --format png|jpg|bmp  the image format (default png)\n"
        "  -o, --output DIR          the folder to write to (default: 印鑑画像 on the\n"
        "                            desktop); \"-\" with one NAME writes the image to\n"
        "                            standard output\n"
        "      --list FILE           read the names from FILE, one a line, in any encoding\n"
        "                            the window reads; blank lines are skipped\n"
        "      --date                write today's date under the seal\n"
        "  -h, --help                show this help\n"
        "  -V, --version             show the version\n"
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
