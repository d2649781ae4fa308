/*
 * Builds the --help texts of the three command forms (seal files, stamp, verify) in English and
 * Japanese. helpText, stampHelpText and verifyHelpText call japaneseMessages() and return the
 * matching language's builder. Each builder joins fixed prose to optionsBlock(command, japanese).
 * That puts the option lists in CommandOptions, so they can only be changed there, while the
 * usage, notes and exit statuses are written here twice, once per language. kindExamples is shared
 * by both main texts, so the example commands for the other seal kinds are the same in each
 * language.
 */
#include "app/HelpText.h"

#include "app/CommandOptions.h"
#include "platform/MessageLanguage.h"

namespace commandline {
namespace {

// The examples of the other kinds, the same in both languages: what they write is named by the
// files they make.
QString kindExamples() {
    // Each example command is followed, on its own line and indented to the same column, by the
    // file it writes, in the pattern <kind>_<name>.<ext> that the main texts describe. For
    // example, --kind square -f pdf with 株式会社山田商事 gives 角印_株式会社山田商事.pdf. Commands and file names
    // are not translated, so one text serves both languages.
    return QStringLiteral(
        "  inkan --kind date --top 受付 --date-style era --size 18 山田\n"
        "                                                    日付印_山田.png\n"
        "  inkan --kind square --size 21 -f pdf 株式会社山田商事\n"
        "                                                    角印_株式会社山田商事.pdf\n"
        "  inkan --kind round --title 代表者印 --size 18 株式会社山田商事\n"
        "                                                    丸印_株式会社山田商事.png\n");
}

} // namespace

// The language is chosen again on every call, through japaneseMessages(). The two builders are
// also reachable directly, so either language's text can be had whatever the locale.
QString helpText() {
    return japaneseMessages() ? japaneseHelpText() : englishHelpText();
}

// Chooses the same way as helpText, between the two texts of inkan stamp --help.
QString stampHelpText() {
    return japaneseMessages() ? japaneseStampHelpText() : englishStampHelpText();
}

// Chooses the same way as helpText, between the two texts of inkan verify --help.
QString verifyHelpText() {
    return japaneseMessages() ? japaneseVerifyHelpText() : englishVerifyHelpText();
}

// The false passed to optionsBlock asks for the English descriptions of the verify options. The
// exit statuses are only prose here: if the values the verify command returns change, this text
// and its Japanese twin must be changed by hand to match.
QString englishVerifyHelpText() {
    return QStringLiteral(
               "Usage: inkan verify DOC.pdf [options]\n"
               "\n"
               "Lists what DOC.pdf holds: each seal inkan put on it (its page, its centre and\n"
               "size in millimetres as the page is shown, the revision that added it, and the\n"
               "signature it is the field of), each signature (signer, time, whether it is\n"
               "valid, whether its certificate is trusted, and what the revisions after it\n"
               "added: which seals, which pages), and the document's certification.\n"
               "\n"
               "Options:\n") +
           optionsBlock(Command::Verify, false) +
           QStringLiteral(
               "\n"
               "Exit status: 0 when every signature is valid (or there is none); 1 when one is\n"
               "not, or the document cannot be read; 2 for a usage error.\n");
}

// Keeps the English text's sections in the same order (usage, what is listed, options, exit
// status). The true passed to optionsBlock gives the Japanese option descriptions, so both
// languages list the same options.
QString japaneseVerifyHelpText() {
    return QStringLiteral(
               "使い方: inkan verify DOC.pdf [オプション]\n"
               "\n"
               "DOC.pdf にあるものを一覧にします。inkan が押した印鑑 (ページ、表示されるとおりの\n"
               "ページでの中心と大きさ (ミリメートル)、押した版、署名のフィールドならその署名)、\n"
               "電子署名 (署名者、時刻、有効かどうか、証明書が信頼できるか、後の版が加えたもの:\n"
               "どの印鑑、どのページ)、文書の証明です。\n"
               "\n"
               "オプション:\n") +
           optionsBlock(Command::Verify, true) +
           QStringLiteral(
               "\n"
               "終了コード: すべての署名が有効なら (署名がなくても) 0。無効な署名があるとき、\n"
               "文書を読めないときは 1。使い方の誤りは 2。\n");
}

// Joined in five pieces: prose, the Files options block, notes and the first two examples,
// kindExamples(), then the list and exit-status notes. Adjacent string literals are joined by the
// compiler with no separator. That is why the exit-status sentence, split after "read, " and
// before "did", still prints as one line, and each line break comes only from an explicit \n. The
// numbers in the notes (5 and 9 pixels, 12 and 15 characters at 90 pixels) are fixed text, not
// computed here.
QString englishHelpText() {
    return QStringLiteral(
               "Usage: inkan                          the window\n"
               "       inkan NAME... [options]        one seal per name\n"
               "       inkan --list FILE [options]    one seal per name of a name list\n"
               "       inkan stamp DOC.pdf NAME [options]\n"
               "                                      the seal stamped onto a PDF's pages (see\n"
               "                                      inkan stamp --help)\n"
               "       inkan verify DOC.pdf [options] the seals and signatures a PDF holds (see\n"
               "                                      inkan verify --help)\n"
               "\n"
               "Draws the seal (印鑑) of each name and writes it as 印鑑_<name>.<ext>, as the\n"
               "window does, printing the path of each file written; the other kinds as\n"
               "日付印_<name>, 角印_<name> and 丸印_<name>.\n"
               "\n"
               "Options:\n") +
           optionsBlock(Command::Files, false) +
           QStringLiteral(
               "\n"
               "svg and pdf hold the seal's outlines, no picture, on a clear ground; the pdf's\n"
               "page is the seal's box. --height and --size cannot be given together; --alpha is\n"
               "for png (svg and pdf are always clear); --height and --dpi are not for svg and\n"
               "pdf. An option of one kind (--top, --title, ...) given for another is an error,\n"
               "as is a --top or --title with a control character or too long for its seal at\n"
               "the size asked. A name too long for its seal (more characters than its layout\n"
               "takes, or characters under 5 pixels in the picture, 9 round a 丸印's ring: at 90\n"
               "pixels at most 12 characters of a 認印, 15 of a 丸印) is reported, and the other\n"
               "names are written.\n"
               "\n"
               "Examples:\n"
               "  inkan 山田                                       認印 (印鑑_山田.png)\n"
               "  inkan --list staff.txt --size 12 --alpha -o seals  for print, clear paper\n") +
           kindExamples() +
           QStringLiteral(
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

// Built from the same five pieces, in the same order, as englishHelpText. kindExamples() sits in
// the same place, so the example block lines up with the two Japanese examples before it. The exit
// codes 0, 1, 2, 130 and 143 must stay the same as in the English text.
QString japaneseHelpText() {
    return QStringLiteral(
               "使い方: inkan                          ウィンドウを開きます\n"
               "        inkan 名前... [オプション]     名前ごとに印鑑画像を一つ作ります\n"
               "        inkan --list FILE [オプション] 名前リストの名前ごとに一つ作ります\n"
               "        inkan stamp DOC.pdf 名前 [オプション]\n"
               "                                       PDF のページに印鑑を押します\n"
               "                                       (inkan stamp --help を見てください)\n"
               "        inkan verify DOC.pdf [オプション]\n"
               "                                       PDF の印鑑と電子署名を一覧にします\n"
               "                                       (inkan verify --help を見てください)\n"
               "\n"
               "名前ごとに印鑑画像を描き、ウィンドウと同じく 印鑑_<名前>.<拡張子> "
               "として書き出し、\n"
               "書き出したファイルのパスを一つずつ表示します。ほかの種類は 日付印_<名前>、\n"
               "角印_<名前>、丸印_<名前> になります。\n"
               "\n"
               "オプション:\n") +
           optionsBlock(Command::Files, true) +
           QStringLiteral(
               "\n"
               "svg と pdf は画像ではなく印影の輪郭を透明な地に収めます。pdf のページは印影の\n"
               "大きさです。--height と --size は一緒に指定できません。--alpha は png のための\n"
               "ものです (svg と pdf の地はいつも透明です)。--height と --dpi は svg と pdf には\n"
               "使えません。ある種類のためのオプション (--top、--title など) をほかの種類に\n"
               "指定するのは誤りです。制御文字を含む --top や --title、指定した大きさの印影に\n"
               "収まらない --top や --title も誤りです。印影に収まらない名前 (配置できないほど\n"
               "多い文字、画像で 5 画素 (丸印の周りの文字は 9 画素) に満たない文字。90 画素\n"
               "では認印は 12 文字、丸印は 15 文字まで) は報告し、ほかの名前は書き出します。\n"
               "\n"
               "例:\n"
               "  inkan 山田                                       認印 (印鑑_山田.png)\n"
               "  inkan --list staff.txt --size 12 --alpha -o seals  印刷用、透明な地\n") +
           kindExamples() +
           QStringLiteral(
               "\n"
               "名前に見えない行がほとんどのリストは、--force がなければ書き出さず、そうした行の\n"
               "はじめのいくつかを報告します。角印と丸印のための会社名のリストは尋ねません。\n"
               "\n"
               "終了コード: すべての名前を書き出せたら "
               "0。リストを読めなかったとき、名前のリストに\n"
               "見えなかったとき、飛ばした名前や書き出せなかった名前があったとき (ほかの名前は\n"
               "書き出します)、または標準出力にパスを書けなかったときは 1。使い方の誤りは 2。\n"
               "Ctrl-C か SIGTERM で止めたときは 130 か 143 (作業中の名前は書き終え、書き出した\n"
               "ファイルはすべて残り、書きかけのファイルは残しません)。\n");
}

// Gives two usage forms: one document with NAME as a positional argument, or several documents
// with --name and an optional -o DIR for the copies. The options come from
// optionsBlock(Command::Stamp, false). A literal split across pieces, such as "written " then
// "by", prints as one line because adjacent literals are joined.
QString englishStampHelpText() {
    return QStringLiteral(
               "Usage: inkan stamp DOC.pdf NAME [options]\n"
               "       inkan stamp --name NAME DOC.pdf... [-o DIR] [options]\n"
               "\n"
               "Stamps the seal (印鑑) of NAME onto pages of DOC.pdf at its true size and writes\n"
               "the stamped copy, printing its path. The copy is DOC.pdf byte for byte followed "
               "by\n"
               "an incremental update that adds the seal as a stamp annotation (printable, "
               "locked,\n"
               "drawn as outlines), so the document is not rewritten and its signatures stay "
               "valid.\n"
               "DOC.pdf itself is never changed.\n"
               "\n"
               "Options:\n") +
           optionsBlock(Command::Stamp, false) +
           QStringLiteral(
               "\n"
               "The page is taken as a viewer shows it: its crop box, turned by its rotation. A\n"
               "seal that would reach off the page is refused. The seal's ink multiplies with the\n"
               "page: print under it stays dark.\n"
               "\n"
               "Example, a 15 mm seal 30 mm in from the top-right corner of the last page:\n"
               "  inkan stamp 見積書.pdf 山田 --page last --from top-right --at 30,30 --size 15\n"
               "\n"
               "Exit status: 0 when the copy was written; 1 when the document cannot be stamped "
               "(not\n"
               "a PDF, damaged, encrypted, certified against changes, no such page, the seal off "
               "the\n"
               "page, the copy exists or cannot be written), and then nothing is written; 2 for a\n"
               "usage error; 130 or 143 when Ctrl-C or SIGTERM stopped it (nothing is written).\n");
}

// The Japanese twin of englishStampHelpText. It uses the same two usage lines, the same example
// command and the same exit codes, with optionsBlock(Command::Stamp, true) supplying the option
// descriptions in Japanese.
QString japaneseStampHelpText() {
    return QStringLiteral(
               "使い方: inkan stamp DOC.pdf 名前 [オプション]\n"
               "        inkan stamp --name 名前 DOC.pdf... [-o DIR] [オプション]\n"
               "\n"
               "名前の印鑑を DOC.pdf のページに実物の大きさで押し、押印した写しを書き出して、その\n"
               "パスを表示します。写しは DOC.pdf そのままのバイトの後ろに、印鑑をスタンプ注釈\n"
               "(印刷でき、動かないように固定し、輪郭で描いたもの) として加える増分更新を続けた\n"
               "ものです。文書を書き直さないので、電子署名は有効なままです。DOC.pdf そのものは\n"
               "決して変えません。\n"
               "\n"
               "オプション:\n") +
           optionsBlock(Command::Stamp, true) +
           QStringLiteral(
               "\n"
               "ページはビューアーが表示するとおりに数えます (トリミングボックスと回転のとおり)。\n"
               "ページからはみ出す印鑑は押しません。印鑑のインクはページと乗算で重なり、下の\n"
               "文字は暗いまま見えます。\n"
               "\n"
               "例: 最後のページの右上の角から 30 mm 内側に、15 mm の印鑑を押す:\n"
               "  inkan stamp 見積書.pdf 山田 --page last --from top-right --at 30,30 --size 15\n"
               "\n"
               "終了コード: 写しを書き出せたら 0。文書に押印できないとき (PDF "
               "でない、壊れている、\n"
               "暗号化されている、変更を禁じる証明がある、そのページがない、印鑑がページから\n"
               "はみ出す、写しがすでにある、写しを書き出せない) は 1 で、何も書き出しません。\n"
               "使い方の誤りは 2。Ctrl-C か SIGTERM で止めたときは 130 か 143 "
               "(何も書き出しません)。\n");
}

} // namespace commandline
