#include "app/StampCommand.h"

#include "app/ArgumentText.h"
#include "app/CommandOptions.h"
#include "app/CommandStreams.h"
#include "app/HelpText.h"
#include "app/PasswordSource.h"
#include "app/SealOptions.h"
#include "app/StampRunner.h"
#include "document/SigningIdentity.h"
#include "document/StampDocument.h"
#include "document/StampError.h"
#include "output/OutputNames.h"
#include "platform/NameText.h"
#include "platform/StopSignals.h"
#include "seal/SealRenderer.h"
#include "seal/TextDoesNotFit.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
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

// The signer that --sign names: a PKCS#12 file, or a certificate of the NSS database; its
// password from --passin or the terminal. Refuses a certificate outside its validity: a
// signature made with it is not valid from the start.
std::unique_ptr<document::SigningIdentity> openIdentity(const StampOptions& options) {
    document::keepSecretsInProcess();
    std::unique_ptr<document::SigningIdentity> identity;
    const QFileInfo file(options.sign);
    if (file.isFile() || options.sign.endsWith(QLatin1String(".p12"), Qt::CaseInsensitive) ||
        options.sign.endsWith(QLatin1String(".pfx"), Qt::CaseInsensitive)) {
        QString error;
        const std::optional<document::Secret> password = passwords::read(
            options.passin, QStringLiteral("%1 のパスワード: ").arg(file.fileName()), error);
        if (!password)
            throw document::SignError(error);
        identity = document::SigningIdentity::fromPkcs12(options.sign, *password);
    } else {
        const QString dir =
            options.nssdb.isEmpty() ? document::userCertificateDatabase() : options.nssdb;
        QString promptError;
        identity = document::SigningIdentity::fromDatabase(
            dir, options.sign, [&](const QString& token) -> std::optional<document::Secret> {
                std::optional<document::Secret> password = passwords::read(
                    options.passin, QStringLiteral("「%1」のパスワード (PIN): ").arg(token),
                    promptError);
                return password;
            });
    }
    identity->requireValidAt(QDateTime::currentDateTimeUtc());
    return identity;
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
    const QCommandLineOption sign = tableOption("sign");
    const QCommandLineOption passin = tableOption("passin");
    const QCommandLineOption nssdb = tableOption("nssdb");
    const QCommandLineOption reason = tableOption("reason");
    const QCommandLineOption location = tableOption("location");
    const QCommandLineOption mark = tableOption("mark");
    const QCommandLineOption markText = tableOption("mark-text");
    const QCommandLineOption tally = tableOption("tally");
    const QCommandLineOption binding = tableOption("binding");
    const QCommandLineOption nameOption = tableOption("name");
    const SealOptions seal;
    parser.addOptions({page, at, from, output, force, help, sign, passin, nssdb, reason, location,
                       mark, markText, tally, binding, nameOption});
    seal.addTo(parser);
    if (!parser.parse(QStringList{programName() + QStringLiteral(" stamp")} + arguments))
        return {std::nullopt, parserErrorText(parser)};

    StampOptions options;
    options.help = parser.isSet(help);
    if (options.help)
        return {options, {}};
    for (const QCommandLineOption& option :
         QList<QCommandLineOption>{page, at, from, output, sign, passin, nssdb, reason, location,
                                   markText, binding, nameOption} +
             seal.valueOptions()) {
        if (holdsUndecodableBytes(parser.value(option)))
            return {std::nullopt,
                    QStringLiteral("--%1 の値がシステムの文字コード (UTF-8) のテキストではありま"
                                   "せん: %2")
                        .arg(option.names().back(), shownArgument(parser.value(option)))};
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return {std::nullopt, QStringLiteral("押印する PDF が指定されていません。")};
    if (parser.isSet(nameOption)) {
        // Every argument is a document.
        options.documents = positional;
        options.name = parser.value(nameOption);
    } else {
        if (positional.size() < 2)
            return {std::nullopt, QStringLiteral("名前が指定されていません。")};
        if (positional.size() > 2)
            return {std::nullopt,
                    QStringLiteral("押印する PDF と名前は一つずつ指定してください (文書をいくつも"
                                   "押すときは --name 名前): %1")
                        .arg(shownArgument(positional.mid(2).join(QLatin1Char(' '))))};
        options.name = positional[1];
    }
    options.document = positional[0];
    if (holdsUndecodableBytes(options.document) || holdsUndecodableBytes(options.name))
        return {std::nullopt, QStringLiteral("文書名か名前がシステムの文字コード (UTF-8) のテキスト"
                                             "ではありません: %1")
                                  .arg(shownArgument(positional.join(QLatin1Char(' '))))};
    options.pagesGiven = parser.isSet(page);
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
    // Where the seals go: at a place, on the marks, or across the joins of pages.
    options.mark = parser.isSet(mark);
    options.tally = parser.isSet(tally);
    if (parser.isSet(markText) && !options.mark)
        return {std::nullopt, QStringLiteral("--mark-text は --mark と一緒に使います。")};
    if (parser.isSet(binding) && !options.tally)
        return {std::nullopt, QStringLiteral("--binding は --tally と一緒に使います。")};
    if (options.mark && options.tally)
        return {std::nullopt, QStringLiteral("--mark と --tally は一緒に指定できません。")};
    for (const QCommandLineOption& placed : {at, from}) {
        if (parser.isSet(placed) && (options.mark || options.tally))
            return {std::nullopt,
                    QStringLiteral("--%1 は %2 と一緒に指定できません。印鑑の場所は"
                                   "%2 が決めます。")
                        .arg(placed.names().back(),
                             options.mark ? QStringLiteral("--mark") : QStringLiteral("--tally"))};
    }
    if (options.tally && parser.isSet(page))
        return {std::nullopt, QStringLiteral("--page は --tally と一緒に指定できません。契印は"
                                             "ページのすべての境目に押します。")};
    if (parser.isSet(markText)) {
        options.markText = parser.value(markText).trimmed();
        if (options.markText.isEmpty())
            return {std::nullopt, QStringLiteral("--mark-text が空です。印鑑を押す場所を示す文字"
                                                 "を指定してください。")};
        if (const QString refused = output::refusedSealTextReason(options.markText);
            !refused.isEmpty())
            return {std::nullopt, QStringLiteral("--mark-text の値には%1。").arg(refused)};
    }
    if (parser.isSet(binding)) {
        const QString side = parser.value(binding).toLower();
        if (side == QLatin1String("left"))
            options.binding = document::Binding::Left;
        else if (side == QLatin1String("right"))
            options.binding = document::Binding::Right;
        else if (side == QLatin1String("top"))
            options.binding = document::Binding::Top;
        else
            return {std::nullopt,
                    QStringLiteral("--binding の値「%1」は使えません。left、right、top のどれかを"
                                   "指定してください。")
                        .arg(parser.value(binding))};
    }
    options.sign = parser.value(sign);
    if (parser.isSet(sign) && options.sign.isEmpty())
        return {std::nullopt, QStringLiteral("--sign の証明書が空です。")};
    for (const QCommandLineOption& signing : {passin, nssdb, reason, location}) {
        if (parser.isSet(signing) && !parser.isSet(sign))
            return {
                std::nullopt,
                QStringLiteral("--%1 は --sign と一緒に使います。").arg(signing.names().back())};
    }
    options.passin = parser.value(passin);
    if (parser.isSet(passin))
        if (const QString refused = passwords::refusedSource(options.passin); !refused.isEmpty())
            return {std::nullopt, refused};
    options.nssdb = parser.value(nssdb);
    options.reason = parser.value(reason).trimmed();
    options.location = parser.value(location).trimmed();
    for (const auto& [text, option] : {std::pair{options.reason, QStringLiteral("--reason")},
                                       std::pair{options.location, QStringLiteral("--location")}}) {
        if (const QString refused = output::refusedSealTextReason(text); !refused.isEmpty())
            return {std::nullopt, QStringLiteral("%1 の値には%2。").arg(option, refused)};
    }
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

namespace {

// Several documents (--name): the seal drawn once, each document stamped into its copy on every
// core, each copy's path printed and each failure reported beside its document.
int stampSeveral(const StampOptions& options, const QString& name, const Streams& streams,
                 const std::function<void(const QString&)>& report,
                 const std::function<bool()>& stopAsked) {
    if (!options.output.isEmpty() && !QFileInfo(options.output).isDir()) {
        report(QStringLiteral("-o %1 はフォルダーではありません。文書をいくつも押すときは、写しを"
                              "書き出すフォルダーを指定してください。")
                   .arg(options.output));
        return UsageError;
    }
    try {
        const std::unique_ptr<document::SigningIdentity> identity =
            options.sign.isEmpty() ? nullptr : openIdentity(options);
        SealRenderer renderer;
        const document::SealLook look = document::sealLookOf(renderer, name, options.style);
        const int failures = stampDocuments(
            options, options.output, look, identity.get(),
            [&](const QString& copy) { writeText(streams.out, copy + QLatin1Char('\n')); },
            [&](const QString& document, const QString& why) {
                report(QStringLiteral("%1: %2").arg(document, why));
            },
            stopAsked);
        if (const int signal = stopsignals::received())
            return stopsignals::exitStatus(signal);
        if (!flushed(streams.out)) {
            report(cannotWriteOut());
            return Failure;
        }
        return failures == 0 ? Success : Failure;
    } catch (const TextDoesNotFit& error) {
        report(QStringLiteral("「%1」の印影を作成できません: %2")
                   .arg(name, QString::fromUtf8(error.what())));
        return Failure;
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
        return Failure;
    }
}

} // namespace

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
    // From here on, Ctrl-C and SIGTERM give the copy up and leave nothing of it behind.
    stopsignals::install();
    const auto stopAsked = [] { return stopsignals::received() != 0; };
    if (!options.documents.isEmpty())
        return stampSeveral(options, name, streams, report, stopAsked);
    const QString out =
        options.output.isEmpty() ? document::stampedCopyPath(options.document) : options.output;
    const bool toOutput = namesStandardOutput(out, streams.out);
    try {
        // The document is opened first, so that one it refuses asks for no password.
        { const document::StampDocument pdf(options.document); }
        const std::unique_ptr<document::SigningIdentity> identity =
            options.sign.isEmpty() ? nullptr : openIdentity(options);
        SealRenderer renderer;
        const document::SealLook look = document::sealLookOf(renderer, name, options.style);
        if (toOutput)
            std::fflush(streams.out);
        stampDocument(options, options.document, out, toOutput ? ::fileno(streams.out) : -1, look,
                      identity.get(), stopAsked);
        if (toOutput)
            return Success;
    } catch (const document::StampStopped&) {
        return stopsignals::exitStatus(stopsignals::received());
    } catch (const StampUsageError& error) {
        report(QString::fromUtf8(error.what()) +
               QStringLiteral("\n詳しくは「inkan stamp --help」を見てください。"));
        return UsageError;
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
