/*
 * Runs the verify command: it parses the options and the one document path, inspects the PDF
 * through document::inspect (with an NSS certificate database when that folder exists), and writes
 * a report to standard output. The report is plain text by default or indented JSON with --json.
 * Both reports read the same Inspection: its seals, its signatures, the revision changes after
 * each signature, and the certification. Every message goes through say, which picks English or
 * Japanese on each call. The exit status depends on whether the signatures are valid, so a script
 * can check a document without reading the report.
 */
#include "app/VerifyCommand.h"

#include "app/ArgumentText.h"
#include "app/CommandOptions.h"
#include "app/HelpText.h"
#include "document/DocumentInspection.h"
#include "document/StampError.h"
#include "platform/MessageLanguage.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace commandline {

namespace {

// One text in the language of the user's messages.
QString say(const char* english, const char16_t* japanese) {
    // Both texts are passed on every call, and the message language picks which one is returned.
    return japaneseMessages() ? QString::fromUtf16(japanese) : QString::fromUtf8(english);
}

QString millimetres(double value) {
    // One decimal, so 12.345 gives "12.3". Only the text report rounds like this; the JSON keeps
    // the full doubles.
    return QString::number(value, 'f', 1);
}

QString timeText(const QDateTime& time) {
    // The time is converted to local time first, so the reader sees it on their own clock rather
    // than in the zone it was stored in.
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString certificationText(std::optional<document::CertifiedChanges> certified) {
    // An absent certification gives "none"; each level that is present names its P value.
    if (!certified)
        return say("none", u"なし");
    switch (*certified) {
    case document::CertifiedChanges::None:
        return say("no changes allowed (P=1)", u"変更を認めない (P=1)");
    case document::CertifiedChanges::FormFilling:
        return say("form filling and signing allowed (P=2)", u"フォームの入力と署名を認める (P=2)");
    case document::CertifiedChanges::Annotations:
        // Annotations leaves the switch and reaches the final return below, which gives the P=3
        // text.
        break;
    }
    return say("form filling, signing and annotations allowed (P=3)",
               u"フォームの入力、署名、注釈を認める (P=3)");
}

QString pagesText(const std::set<int>& pages) {
    // Inspection counts pages from zero, and people count them from one. The set keeps them sorted
    // and without duplicates, so {0, 2} gives "1, 3".
    QStringList numbers;
    for (const int page : pages)
        numbers.push_back(QString::number(page + 1));
    return numbers.join(QStringLiteral(", "));
}

// The report in words, a line for each seal, signature and certification.
QString textReport(const QString& document, const document::Inspection& found) {
    QString text =
        say("%1: %2 revision(s)\n", u"%1: 版の数 %2\n").arg(document).arg(found.revisions);
    // Seals are numbered from 1 in Inspection's order. A later revision refers to seals by these
    // same numbers further down.
    for (std::size_t i = 0; i < found.seals.size(); ++i) {
        const document::SealFound& seal = found.seals[i];
        text += say("Seal %1: page %2, centre %3 mm from the left and %4 mm from the top, %5 x %6 "
                    "mm, added in revision %7",
                    u"印鑑 %1: %2 ページ、中心は左から %3 mm・上から %4 mm、幅 %5 mm・高さ %6 mm、"
                    u"第 %7 版で追加")
                    .arg(i + 1)
                    .arg(seal.page + 1)
                    .arg(millimetres(seal.shown.center().x()), millimetres(seal.shown.center().y()),
                         millimetres(seal.shown.width()), millimetres(seal.shown.height()))
                    .arg(seal.revision);
        // An empty field means the seal belongs to no signature field.
        if (!seal.field.isEmpty())
            text += say(" (signature %1)", u" (署名 %1)").arg(seal.field);
        text += QLatin1Char('\n');
    }
    for (const document::SignatureFound& signature : found.signatures) {
        text +=
            say("Signature %1: %2, %3, %4, certificate %5, %6, revision %7\n",
                u"署名 %1: %2、%3、%4、証明書は %5、%6、第 %7 版\n")
                .arg(signature.field, signature.signer, timeText(signature.time),
                     signature.valid ? say("valid", u"有効")
                                     : say("NOT VALID (%1)", u"無効 (%1)").arg(signature.status),
                     signature.certificate,
                     signature.wholeDocument ? say("covers the whole document", u"文書全体にかかる")
                                             : say("later revisions follow it", u"後に版が続く"))
                .arg(signature.revision);
        // Under each signature, this lists the changes made in later revisions. A change in the
        // signature's own revision or an earlier one is skipped. For example, a signature in
        // revision 2 with changes in revisions 2 and 3 lists only revision 3.
        for (const document::RevisionChange& change : found.changes) {
            if (change.revision <= signature.revision)
                continue;
            QStringList seals;
            // change.seals holds indexes into found.seals, so the page is looked up there. The
            // Japanese text names %2 before %1, and arg fills by placeholder number, not by
            // position.
            for (const std::size_t seal : change.seals)
                seals.push_back(say("seal %1 on page %2", u"%2 ページの印鑑 %1")
                                    .arg(seal + 1)
                                    .arg(found.seals[seal].page + 1));
            text += say("  revision %1 after it: ", u"  その後の第 %1 版: ").arg(change.revision);
            text +=
                seals.isEmpty() ? say("no seal", u"印鑑なし") : seals.join(QStringLiteral(", "));
            // The pages clause appears only when the revision touched pages.
            if (!change.pages.empty())
                text +=
                    say("; pages changed: %1", u"。変えたページ: %1").arg(pagesText(change.pages));
            text += QLatin1Char('\n');
        }
    }
    // The certification line always ends the report, even when there is no certification.
    return text +
           say("Certification: %1\n", u"証明: %1\n").arg(certificationText(found.certification));
}

QJsonObject rectangleOf(const QRectF& shown) {
    // x_mm and y_mm give the centre of the rectangle, not a corner, as in the text report, and
    // they are not rounded.
    return {{QStringLiteral("x_mm"), shown.center().x()},
            {QStringLiteral("y_mm"), shown.center().y()},
            {QStringLiteral("width_mm"), shown.width()},
            {QStringLiteral("height_mm"), shown.height()}};
}

QString jsonReport(const QString& document, const document::Inspection& found) {
    QJsonArray seals;
    for (const document::SealFound& seal : found.seals) {
        QJsonObject entry = rectangleOf(seal.shown);
        // Pages are one-based here too, so the JSON and the text report agree.
        entry[QStringLiteral("page")] = seal.page + 1;
        entry[QStringLiteral("revision")] = seal.revision;
        entry[QStringLiteral("signature")] =
            seal.field.isEmpty() ? QJsonValue() : QJsonValue(seal.field);
        seals.append(entry);
    }
    QJsonArray signatures;
    for (const document::SignatureFound& signature : found.signatures) {
        QJsonArray later;
        for (const document::RevisionChange& change : found.changes) {
            // The same rule as in the text report: only revisions after the signature's own are
            // listed.
            if (change.revision <= signature.revision)
                continue;
            QJsonArray changeSeals;
            for (const std::size_t seal : change.seals)
                changeSeals.append(int(seal) + 1);
            QJsonArray pages;
            for (const int page : change.pages)
                pages.append(page + 1);
            later.append(QJsonObject{{QStringLiteral("revision"), change.revision},
                                     {QStringLiteral("seals"), changeSeals},
                                     {QStringLiteral("pages"), pages}});
        }
        // Unlike the text report, this always includes status and trusted, whether or not the
        // signature is valid.
        signatures.append(
            QJsonObject{{QStringLiteral("field"), signature.field},
                        {QStringLiteral("signer"), signature.signer},
                        {QStringLiteral("time"), signature.time.toString(Qt::ISODate)},
                        {QStringLiteral("valid"), signature.valid},
                        {QStringLiteral("status"), signature.status},
                        {QStringLiteral("trusted"), signature.trusted},
                        {QStringLiteral("certificate"), signature.certificate},
                        {QStringLiteral("covers_whole_document"), signature.wholeDocument},
                        {QStringLiteral("revision"), signature.revision},
                        {QStringLiteral("later_revisions"), later}});
    }
    QJsonValue certification;
    // Without a certification the value stays null; otherwise level is the enum's integer value.
    if (found.certification)
        certification = QJsonObject{{QStringLiteral("level"), int(*found.certification)}};
    const QJsonObject report{{QStringLiteral("document"), document},
                             {QStringLiteral("revisions"), found.revisions},
                             {QStringLiteral("seals"), seals},
                             {QStringLiteral("signatures"), signatures},
                             {QStringLiteral("certification"), certification}};
    return QString::fromUtf8(QJsonDocument(report).toJson(QJsonDocument::Indented));
}

} // namespace

int runVerify(const QStringList& arguments, const Streams& streams) {
    // Every error line starts with the program's name.
    const auto report = [&](const QString& message) {
        writeText(streams.err, programName() + QStringLiteral(": ") + message + QLatin1Char('\n'));
    };
    QCommandLineParser parser;
    const QCommandLineOption json = optionFor(Command::Verify, QStringLiteral("json"));
    const QCommandLineOption nssdb = optionFor(Command::Verify, QStringLiteral("nssdb"));
    const QCommandLineOption help = optionFor(Command::Verify, QStringLiteral("help"));
    parser.addOptions({json, nssdb, help});
    // Adds the hint to see the help and gives the usage-error status.
    const auto usage = [&](const QString& error) {
        report(error + say("\nSee \"inkan verify --help\".",
                           u"\n詳しくは「inkan verify --help」を見てください。"));
        return UsageError;
    };
    // The parser expects a program name first, so "inkan verify" is put before the arguments.
    if (!parser.parse(QStringList{programName() + QStringLiteral(" verify")} + arguments))
        return usage(parser.errorText());
    // Help is answered before any document check. Its status only reflects whether the help could
    // be written.
    if (parser.isSet(help)) {
        writeText(streams.out, verifyHelpText());
        return flushed(streams.out) ? Success : Failure;
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1)
        return usage(positional.isEmpty()
                         ? say("no document given.", u"調べる PDF が指定されていません。")
                         : say("give one document.", u"調べる PDF は一つだけ指定してください。"));
    const QString path = positional.front();
    // A path that is not valid UTF-8 is refused as a usage error before the document is opened.
    if (holdsUndecodableBytes(path))
        return usage(say("the document's name is not UTF-8 text: %1",
                         u"文書名がシステムの文字コード (UTF-8) のテキストではありません: %1")
                         .arg(shownArgument(path)));
    const QString database = parser.isSet(nssdb) ? parser.value(nssdb)
                                                 : QDir::homePath() + QStringLiteral("/.pki/nssdb");
    document::Inspection found;
    try {
        found = document::inspect(path, QFileInfo(database).isDir() ? database : QString());
    } catch (const std::exception& error) {
        report(QString::fromUtf8(error.what()));
        return Failure;
    }
    // The report names only the file, not the path it was given by.
    const QString name = QFileInfo(path).fileName();
    writeText(streams.out, parser.isSet(json) ? jsonReport(name, found) : textReport(name, found));
    if (!flushed(streams.out)) {
        report(cannotWriteOut());
        return Failure;
    }
    // all_of is true on an empty range, so a document with no signatures gives Success.
    const bool allValid =
        std::all_of(found.signatures.begin(), found.signatures.end(),
                    [](const document::SignatureFound& signature) { return signature.valid; });
    return allValid ? Success : Failure;
}

} // namespace commandline
