#include "app/CommandOptions.h"

#include "platform/QtTranslations.h"

#include <QRegularExpression>

#include <stdexcept>

namespace commandline {

namespace {

// Where the texts of the options begin.
constexpr int TextColumn = 28;

} // namespace

QCommandLineOption OptionRow::option() const {
    return value.isEmpty() ? QCommandLineOption(names)
                           : QCommandLineOption(names, {}, value.toLower());
}

const std::vector<OptionRow>& optionRows() {
    static const std::vector<OptionRow> rows = {
        {{QStringLiteral("f"), QStringLiteral("format")},
         QStringLiteral("FORMAT"),
         QStringLiteral("png, jpg, bmp, svg or pdf (default png)"),
         QStringLiteral("png、jpg、bmp、svg、pdf のどれか (既定は png)"),
         Command::Files},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("DIR"),
         QStringLiteral("the folder to write to (default: 印鑑画像 on the\n"
                        "desktop); \"-\" with one NAME writes the image to\n"
                        "standard output"),
         QStringLiteral("書き出すフォルダー (既定はデスクトップの 印鑑画像)。\n"
                        "名前が一つのときの「-」は画像を標準出力に書き出します"),
         Command::Files},
        {{QStringLiteral("list")},
         QStringLiteral("FILE"),
         QStringLiteral("read the names from FILE, one a line, in any encoding\n"
                        "the window reads; blank lines are skipped"),
         QStringLiteral("FILE から名前を一行に一つずつ読みます。文字コードは\n"
                        "ウィンドウが読めるものならどれでもかまいません。\n"
                        "空白の行は飛ばします"),
         Command::Files},
        {{QStringLiteral("force")},
         QString(),
         QStringLiteral("write a list even when most of its lines do not look\n"
                        "like names (program text, addresses, numbers)"),
         QStringLiteral("名前に見えない行がほとんどのリストでも書き出します\n"
                        "(プログラムのテキスト、住所、数字など)"),
         Command::Files},
        {{QStringLiteral("page")},
         QStringLiteral("PAGES"),
         QStringLiteral("N, N-M, first, last or all (default first)"),
         QStringLiteral("N、N-M、first、last、all のどれか (既定は first)"),
         Command::Stamp},
        {{QStringLiteral("at")},
         QStringLiteral("X,Y"),
         QStringLiteral("the seal's centre, X and Y millimetres in from the corner\n"
                        "of the page as shown (default 20,20)"),
         QStringLiteral("印鑑の中心。ページの角から X と Y ミリメートル内側\n"
                        "(ページは表示されるとおりに数えます。既定は 20,20)"),
         Command::Stamp},
        {{QStringLiteral("from")},
         QStringLiteral("CORNER"),
         QStringLiteral("top-left, top-right, bottom-left or bottom-right\n"
                        "(default bottom-right)"),
         QStringLiteral("top-left、top-right、bottom-left、bottom-right の\n"
                        "どれか (既定は bottom-right)"),
         Command::Stamp},
        {{QStringLiteral("o"), QStringLiteral("output")},
         QStringLiteral("FILE"),
         QStringLiteral("the copy (default: DOC_押印.pdf beside DOC.pdf); \"-\"\n"
                        "writes it to standard output"),
         QStringLiteral("写しのファイル (既定は DOC.pdf と同じ場所の DOC_押印.pdf)。\n"
                        "「-」なら標準出力に書き出します"),
         Command::Stamp},
        {{QStringLiteral("force")},
         QString(),
         QStringLiteral("replace FILE when it exists"),
         QStringLiteral("FILE があれば置き換えます"),
         Command::Stamp},
        {{QStringLiteral("mark")},
         QString(),
         QStringLiteral("a seal on each seal mark of the pages (every page unless\n"
                        "--page says): ㊞, 印 in brackets, a 印 standing alone"),
         QStringLiteral("ページの印 (㊞、括弧の中の 印、一つだけの 印) ごとに印鑑を\n"
                        "押します (--page がなければ全ページ)"),
         Command::Stamp},
        {{QStringLiteral("mark-text")},
         QStringLiteral("TEXT"),
         QStringLiteral("with --mark: the text that marks where a seal goes\n"
                        "(担当, 承認, ...) instead"),
         QStringLiteral("--mark で、印鑑を押す場所を示す文字 (担当、承認 など)。\n"
                        "印のかわりにこの文字を探します"),
         Command::Stamp},
        {{QStringLiteral("tally")},
         QString(),
         QStringLiteral("契印: one seal across each join of consecutive pages, half\n"
                        "on each, as the pages lie side by side"),
         QStringLiteral("契印: 隣り合うページの境目ごとに、両ページにまたがって\n"
                        "印鑑を半分ずつ押します"),
         Command::Stamp},
        {{QStringLiteral("binding")},
         QStringLiteral("SIDE"),
         QStringLiteral("with --tally: left (the default), right (read from right to\n"
                        "left) or top"),
         QStringLiteral("--tally で、綴じる側: left (既定)、right (右綴じ)、top (上綴じ)"),
         Command::Stamp},
        {{QStringLiteral("name")},
         QStringLiteral("NAME"),
         QStringLiteral("the seal's name, so that every argument is a document: each\n"
                        "is stamped into DIR/<document>_押印.pdf (-o DIR) on every\n"
                        "core, a failure reported beside its document"),
         QStringLiteral("印鑑の名前。こうすると引数はすべて文書になり、それぞれを\n"
                        "DIR/<文書>_押印.pdf (-o DIR) に、すべてのコアで押印します。\n"
                        "失敗は文書ごとに報告します"),
         Command::Stamp},
        {{QStringLiteral("sign")},
         QStringLiteral("ID"),
         QStringLiteral("sign the copy in the same step: the seal is the signature's\n"
                        "field, and the signature covers the whole copy. ID is a\n"
                        "PKCS#12 file (.p12, .pfx) or the nickname of a certificate\n"
                        "in the NSS database (\"token:nickname\" for one on a token,\n"
                        "a smart card among them)"),
         QStringLiteral("押印と同時に写しに電子署名します。印鑑が署名のフィールドに\n"
                        "なり、署名は写し全体にかかります。ID は PKCS#12 ファイル\n"
                        "(.p12、.pfx) か NSS データベースの証明書のニックネーム\n"
                        "(トークン上のもの、IC カードのものは「トークン:ニックネーム」)"),
         Command::Stamp},
        {{QStringLiteral("passin")},
         QStringLiteral("SRC"),
         QStringLiteral("where the password comes from: env:VAR, file:PATH, fd:N or\n"
                        "pass:TEXT (seen by other users of the machine); without it\n"
                        "the password is asked on the terminal, not shown"),
         QStringLiteral("パスワードの渡し方: env:変数名、file:ファイル、fd:番号、\n"
                        "pass:パスワード (ほかの利用者にも見えます)。なければ端末で\n"
                        "表示せずに尋ねます"),
         Command::Stamp},
        {{QStringLiteral("nssdb")},
         QStringLiteral("DIR"),
         QStringLiteral("the NSS database of --sign's nickname (default ~/.pki/nssdb,\n"
                        "which Firefox, Chromium and Okular share)"),
         QStringLiteral("--sign のニックネームを探す NSS データベース (既定は Firefox、\n"
                        "Chromium、Okular が共有する ~/.pki/nssdb)"),
         Command::Stamp},
        {{QStringLiteral("reason")},
         QStringLiteral("TEXT"),
         QStringLiteral("the signature's reason (承認, 受領, ...)"),
         QStringLiteral("署名の理由 (承認、受領 など)"),
         Command::Stamp},
        {{QStringLiteral("location")},
         QStringLiteral("TEXT"),
         QStringLiteral("where it was signed (本社, 東京, ...)"),
         QStringLiteral("署名した場所 (本社、東京 など)"),
         Command::Stamp},
        {{QStringLiteral("kind")},
         QStringLiteral("KIND"),
         QStringLiteral("the kind of seal: mitome (認印, the default), date (日付印),\n"
                        "square (角印) or round (丸印); NAME is the surname of a\n"
                        "認印 or 日付印 and the company's name of a 角印 or 丸印"),
         QStringLiteral("印鑑の種類: mitome (認印、既定)、date (日付印)、\n"
                        "square (角印)、round (丸印) のどれか。名前は認印と\n"
                        "日付印では苗字、角印と丸印では会社名です"),
         Command::Files},
        {{QStringLiteral("kind")},
         QStringLiteral("KIND"),
         QStringLiteral("mitome (認印, the default), date (日付印), square (角印)\n"
                        "or round (丸印); NAME is a surname or a company's name"),
         QStringLiteral("mitome (認印、既定)、date (日付印)、square (角印)、\n"
                        "round (丸印) のどれか。名前は苗字か会社名です"),
         Command::Stamp},
        {{QStringLiteral("face")},
         QStringLiteral("FACE"),
         QStringLiteral("gyosho (行書), kaisho (楷書) or mincho (明朝); by default\n"
                        "行書 for 認印, 楷書 for the others"),
         QStringLiteral("書体: gyosho (行書)、kaisho (楷書)、mincho (明朝) の\n"
                        "どれか。既定は認印が行書、ほかは楷書"),
         Command::Both},
        {{QStringLiteral("rim")},
         QStringLiteral("WEIGHT"),
         QStringLiteral("thin, normal or bold; by default thin for 認印, normal for\n"
                        "日付印 and 丸印, bold for 角印"),
         QStringLiteral("枠の太さ: thin、normal、bold のどれか。既定は認印が\n"
                        "thin、日付印と丸印が normal、角印が bold"),
         Command::Both},
        {{QStringLiteral("top")},
         QStringLiteral("TEXT"),
         QStringLiteral("日付印: the text above the date (a department, 受付, ...)"),
         QStringLiteral("日付印: 日付の上の文字 (部署名、受付 など)"),
         Command::Both},
        {{QStringLiteral("day")},
         QStringLiteral("YYYY-MM-DD"),
         QStringLiteral("日付印: the date, also as YYYY/MM/DD (default today); the\n"
                        "era styles write days from 1873-01-01, when Japan took\n"
                        "up the Gregorian calendar"),
         QStringLiteral("日付印: 日付。YYYY/MM/DD とも書けます (既定は今日)。\n"
                        "和暦の書き方で書けるのはグレゴリオ暦に改めた\n"
                        "1873-01-01 からの日付です"),
         Command::Both},
        {{QStringLiteral("date-style")},
         QStringLiteral("STYLE"),
         QStringLiteral("日付印: western 2026.12.17 (default), short 26.12.17,\n"
                        "era R8.12.17 or era-kanji 令和8.12.17"),
         QStringLiteral("日付印: 日付の書き方。western 2026.12.17 (既定)、\n"
                        "short 26.12.17、era R8.12.17、era-kanji 令和8.12.17"),
         Command::Both},
        {{QStringLiteral("title")},
         QStringLiteral("TEXT"),
         QStringLiteral("丸印: the text in the middle (default 代表取締役印)"),
         QStringLiteral("丸印: 中央の文字 (既定は 代表取締役印)"),
         Command::Both},
        {{QStringLiteral("no-filler")},
         QString(),
         QStringLiteral("角印: no 印 or 之印 where the name leaves the grid short"),
         QStringLiteral("角印: 名前で升目が埋まらないときに 印 や 之印 を\n"
                        "足しません"),
         Command::Both},
        {{QStringLiteral("date")},
         QString(),
         QStringLiteral("認印: write today's date under the seal"),
         QStringLiteral("認印: 印鑑の下に今日の日付を入れます"),
         Command::Both},
        {{QStringLiteral("height")},
         QStringLiteral("PX"),
         QStringLiteral("the picture's height in pixels, 16 to 4000 (default 90);\n"
                        "the seal is drawn at that size, not enlarged"),
         QStringLiteral("画像の高さ (画素)、16 から 4000 (既定は 90)。\n"
                        "その大きさで描き、拡大はしません"),
         Command::Files},
        {{QStringLiteral("size")},
         QStringLiteral("MM"),
         QStringLiteral("the seal's height in millimetres, for print: drawn at\n"
                        "--dpi (default 600) and recorded in the file;\n"
                        "svg and pdf are this high (at least 2; default 12\n"
                        "for 認印, 18 for 日付印 and 丸印, 21 for 角印)"),
         QStringLiteral("印影の高さ (ミリメートル)、印刷用。--dpi (既定は 600)\n"
                        "で描き、その解像度をファイルに記録します。\n"
                        "svg と pdf はこの高さになります (2 以上。既定は認印が\n"
                        "12、日付印と丸印が 18、角印が 21)"),
         Command::Files},
        {{QStringLiteral("size")},
         QStringLiteral("MM"),
         QStringLiteral("the seal's height on the page (at least 2; default 12\n"
                        "for 認印, 18 for 日付印 and 丸印, 21 for 角印)"),
         QStringLiteral("ページ上の印鑑の高さ (2 以上。既定は認印が 12、\n"
                        "日付印と丸印が 18、角印が 21)"),
         Command::Stamp},
        {{QStringLiteral("dpi")},
         QStringLiteral("N"),
         QStringLiteral("the resolution recorded in png, jpg and bmp files; with\n"
                        "--size the pixels are MM / 25.4 x N, without it the\n"
                        "picture stays 90 pixels high"),
         QStringLiteral("png、jpg、bmp に記録する解像度。--size と一緒なら\n"
                        "画素数は MM / 25.4 x N、なければ高さは 90 画素のまま"),
         Command::Files},
        {{QStringLiteral("alpha")},
         QString(),
         QStringLiteral("png with an alpha channel: the ink's colour, its\n"
                        "coverage as alpha, clear paper"),
         QStringLiteral("アルファチャンネル付きの png: インクの色で、覆う割合を\n"
                        "アルファにし、地は透明にします"),
         Command::Files},
        {{QStringLiteral("color")},
         QStringLiteral("COLOUR"),
         QStringLiteral("the ink: #RRGGBB, red or 赤 (#FF0000, the default),\n"
                        "vermilion or 朱 (#E34234); an ink too light to read\n"
                        "on white paper (contrast below 3:1) is refused"),
         QStringLiteral("インクの色: #RRGGBB、red か 赤 (#FF0000、既定)、\n"
                        "vermilion か 朱 (#E34234)。白い紙の上で読めない\n"
                        "薄い色 (白との明暗比が 3:1 未満) は使えません"),
         Command::Files},
        {{QStringLiteral("color")},
         QStringLiteral("COLOUR"),
         QStringLiteral("the ink: #RRGGBB, red or 赤 (default), vermilion or 朱"),
         QStringLiteral("インクの色: #RRGGBB、red か 赤 (既定)、vermilion か 朱"),
         Command::Stamp},
        {{QStringLiteral("json")},
         QString(),
         QStringLiteral("write the report as JSON"),
         QStringLiteral("JSON で書き出します"),
         Command::Verify},
        {{QStringLiteral("nssdb")},
         QStringLiteral("DIR"),
         QStringLiteral("the NSS database whose certificates are trusted (default\n"
                        "~/.pki/nssdb)"),
         QStringLiteral("信頼する証明書の NSS データベース (既定は ~/.pki/nssdb)"),
         Command::Verify},
        {{QStringLiteral("h"), QStringLiteral("help")},
         QString(),
         QStringLiteral("show this help"),
         QStringLiteral("この説明を表示します"),
         Command::All},
        {{QStringLiteral("V"), QStringLiteral("version")},
         QString(),
         QStringLiteral("show the version"),
         QStringLiteral("バージョンを表示します"),
         Command::Files},
    };
    return rows;
}

QCommandLineOption optionFor(Command command, const QString& name) {
    for (const OptionRow& row : optionRows()) {
        if (row.shownFor(command) && row.names.back() == name)
            return row.option();
    }
    // The options a command takes without listing them in its help (the seal's options that a
    // stamp refuses with a reason of their own) are the seal files'.
    for (const OptionRow& row : optionRows()) {
        if (row.names.back() == name)
            return row.option();
    }
    throw std::logic_error("no option --" + name.toStdString() + " in the table");
}

QString optionsBlock(Command command, bool japanese) {
    QString block;
    for (const OptionRow& row : optionRows()) {
        if (!row.shownFor(command))
            continue;
        QString head = row.names.size() > 1
                           ? QStringLiteral("  -%1, --%2").arg(row.names.front(), row.names.back())
                           : QStringLiteral("      --%1").arg(row.names.back());
        if (!row.value.isEmpty())
            head += QLatin1Char(' ') + row.value;
        const QStringList lines = (japanese ? row.japanese : row.english).split(QLatin1Char('\n'));
        block +=
            head.leftJustified(TextColumn, QLatin1Char(' ')) + lines.front() + QLatin1Char('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            block += QString(TextColumn, QLatin1Char(' ')) + lines[i] + QLatin1Char('\n');
    }
    return block;
}

QString parserErrorText(const QCommandLineParser& parser) {
    // The parser's errors as Qt writes them, each with one argument.
    static const char* const errors[] = {"Unknown option '%1'.", "Unknown options: %1.",
                                         "Missing value after '%1'.",
                                         "Unexpected value after '%1'."};
    const QString text = parser.errorText();
    for (const char* error : errors) {
        const QStringList parts = QString::fromLatin1(error).split(QStringLiteral("%1"));
        const QRegularExpression form(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(parts[0]) + QStringLiteral("(.*)") +
            QRegularExpression::escape(parts[1])));
        const QRegularExpressionMatch match = form.match(text);
        if (match.hasMatch())
            return japaneseQtText("QCommandLineParser", error).arg(match.captured(1));
    }
    return text; // already translated
}

} // namespace commandline
