#include "app/CommandLine.h"

#include "app/ArgumentText.h"
#include "app/CommandOptions.h"
#include "app/CommandRun.h"
#include "app/HelpText.h"
#include "app/PdfModuleLoader.h"
#include "app/SealOptions.h"

#include <QCommandLineParser>

#include <algorithm>
#include <stdexcept>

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

Parsed parseArguments(const QStringList& arguments, Checks checks) {
    QCommandLineParser parser;
    const auto tableOption = [](const char* name) {
        return optionFor(Command::Files, QString::fromLatin1(name));
    };
    const QCommandLineOption format = tableOption("format");
    const QCommandLineOption output = tableOption("output");
    const QCommandLineOption list = tableOption("list");
    const SealOptions seal;
    const QCommandLineOption force = tableOption("force");
    const QCommandLineOption help = tableOption("help");
    const QCommandLineOption version = tableOption("version");
    parser.addOptions({format, output, list, force, help, version});
    seal.addTo(parser);
    if (!parser.parse(QStringList{programName()} + arguments))
        return {std::nullopt, parserErrorText(parser)};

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
    if (const QString refused = seal.read(parser, options.format, options.style);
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
    if (checks == Checks::All) {
        if (const QString refused = seal.measureTexts(parser, options.format, options.style);
            !refused.isEmpty())
            return {std::nullopt, refused};
    }
    return {options, {}};
}

namespace {

bool isStamp(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.front() == QLatin1String("stamp");
}

bool isVerify(const QStringList& arguments) {
    return !arguments.isEmpty() && arguments.front() == QLatin1String("verify");
}

// The PDF parts that "inkan stamp" and "inkan verify" run in; nothing, the reason reported, when
// they cannot be loaded.
const pdfmodule::Commands* pdfCommands(const Streams& streams) {
    QString unavailable;
    const pdfmodule::Commands* commands = pdfmodule::commands(unavailable);
    if (!commands)
        writeText(streams.err,
                  programName() + QStringLiteral(": ") + unavailable + QLatin1Char('\n'));
    return commands;
}

} // namespace

std::optional<int> answerBeforeStart(const QStringList& arguments, const Streams& streams) {
    if (isVerify(arguments))
        return std::nullopt;
    if (isStamp(arguments)) {
        const pdfmodule::Commands* pdf = pdfCommands(streams);
        if (!pdf)
            return Failure;
        const int status = pdf->answerStamp(arguments.mid(1), streams);
        if (status == pdfmodule::NotAnswered)
            return std::nullopt;
        return status;
    }
    const Parsed parsed = parseArguments(arguments, Checks::WithoutFonts);
    if (parsed.options && !parsed.options->help && !parsed.options->version)
        return std::nullopt;
    return run(arguments, streams, Checks::WithoutFonts);
}

int run(const QStringList& arguments, const Streams& streams, Checks checks) {
    if (isStamp(arguments) || isVerify(arguments)) {
        const pdfmodule::Commands* pdf = pdfCommands(streams);
        if (!pdf)
            return Failure;
        if (isVerify(arguments))
            return pdf->verify(arguments.mid(1), streams);
        if (checks == Checks::WithoutFonts) {
            const int status = pdf->answerStamp(arguments.mid(1), streams);
            if (status == pdfmodule::NotAnswered)
                throw std::logic_error("a stamp run before the seal's fonts can be had");
            return status;
        }
        return pdf->stamp(arguments.mid(1), streams);
    }
    const Parsed parsed = parseArguments(arguments, checks);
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
    if (checks == Checks::WithoutFonts)
        throw std::logic_error("a command run before the seal's fonts can be had");
    return runCommand(options, streams);
}

} // namespace commandline
