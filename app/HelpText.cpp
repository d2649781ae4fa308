#include "app/HelpText.h"

#include "platform/MessageLanguage.h"

namespace commandline {
namespace {

// The options that describe the seal, which both the seal files and stamp take.
QString englishSealOptions() {
    return QStringLiteral(
        "      --kind KIND           the kind of seal: mitome (認印, the default), date (日付印),\n"
        "                            square (角印) or round (丸印); NAME is the surname of a\n"
        "                            認印 or 日付印 and the company's name of a 角印 or 丸印\n"
        "      --face FACE           gyosho (行書), kaisho (楷書) or mincho (明朝); by default\n"
        "                            行書 for 認印, 楷書 for the others\n"
        "      --rim WEIGHT          thin, normal or bold; by default thin for 認印, normal for\n"
        "                            日付印 and 丸印, bold for 角印\n"
        "      --top TEXT            日付印: the text above the date (a department, 受付, ...)\n"
        "      --day YYYY-MM-DD      日付印: the date, also as YYYY/MM/DD (default today); the\n"
        "                            era styles write days from 1873-01-01, when Japan took\n"
        "                            up the Gregorian calendar\n"
        "      --date-style STYLE    日付印: western 2026.12.17 (default), short 26.12.17,\n"
        "                            era R8.12.17 or era-kanji 令和8.12.17\n"
        "      --title TEXT          丸印: the text in the middle (default 代表取締役印)\n"
        "      --no-filler           角印: no 印 or 之印 where the name leaves the grid short\n"
        "      --date                認印: write today's date under the seal\n");
}

QString japaneseSealOptions() {
    return QStringLiteral(
        "      --kind KIND           印鑑の種類: mitome (認印、既定)、date (日付印)、\n"
        "                            square (角印)、round (丸印) のどれか。名前は認印と\n"
        "                            日付印では苗字、角印と丸印では会社名です\n"
        "      --face FACE           書体: gyosho (行書)、kaisho (楷書)、mincho (明朝) の\n"
        "                            どれか。既定は認印が行書、ほかは楷書\n"
        "      --rim WEIGHT          枠の太さ: thin、normal、bold のどれか。既定は認印が\n"
        "                            thin、日付印と丸印が normal、角印が bold\n"
        "      --top TEXT            日付印: 日付の上の文字 (部署名、受付 など)\n"
        "      --day YYYY-MM-DD      日付印: 日付。YYYY/MM/DD とも書けます (既定は今日)。\n"
        "                            和暦の書き方で書けるのはグレゴリオ暦に改めた\n"
        "                            1873-01-01 からの日付です\n"
        "      --date-style STYLE    日付印: 日付の書き方。western 2026.12.17 (既定)、\n"
        "                            short 26.12.17、era R8.12.17、era-kanji 令和8.12.17\n"
        "      --title TEXT          丸印: 中央の文字 (既定は 代表取締役印)\n"
        "      --no-filler           角印: 名前で升目が埋まらないときに 印 や 之印 を\n"
        "                            足しません\n"
        "      --date                認印: 印鑑の下に今日の日付を入れます\n");
}

// The examples of the other kinds, the same in both languages: what they write is named by the
// files they make.
QString kindExamples() {
    return QStringLiteral(
        "  inkan --kind date --top 受付 --date-style era --size 18 山田\n"
        "                                                    日付印_山田.png\n"
        "  inkan --kind square --size 21 -f pdf 株式会社山田商事\n"
        "                                                    角印_株式会社山田商事.pdf\n"
        "  inkan --kind round --title 代表者印 --size 18 株式会社山田商事\n"
        "                                                    丸印_株式会社山田商事.png\n");
}

} // namespace

QString helpText() {
    return japaneseMessages() ? japaneseHelpText() : englishHelpText();
}

QString stampHelpText() {
    return japaneseMessages() ? japaneseStampHelpText() : englishStampHelpText();
}

QString englishHelpText() {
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
           englishSealOptions() +
           QStringLiteral(
               "      --height PX           the picture's height in pixels, 16 to 4000 (default "
               "90);\n"
               "                            the seal is drawn at that size, not enlarged\n"
               "      --size MM             the seal's height in millimetres, for print: drawn at\n"
               "                            --dpi (default 600) and recorded in the file;\n"
               "                            svg and pdf are this high (at least 2; default 12\n"
               "                            for 認印, 18 for 日付印 and 丸印, 21 for 角印)\n"
               "      --dpi N               the resolution recorded in png, jpg and bmp files; "
               "with\n"
               "                            --size the pixels are MM / 25.4 x N, without it the\n"
               "                            picture stays 90 pixels high\n"
               "      --alpha               png with an alpha channel: the ink's colour, its\n"
               "                            coverage as alpha, clear paper\n"
               "      --color COLOUR        the ink: #RRGGBB, red or 赤 (#FF0000, the default),\n"
               "                            vermilion or 朱 (#E34234); an ink too light to read\n"
               "                            on white paper (contrast below 3:1) is refused\n"
               "  -h, --help                show this help\n"
               "  -V, --version             show the version\n"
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

QString japaneseHelpText() {
    return QStringLiteral(
               "使い方: inkan                          ウィンドウを開きます\n"
               "        inkan 名前... [オプション]     名前ごとに印鑑画像を一つ作ります\n"
               "        inkan --list FILE [オプション] 名前リストの名前ごとに一つ作ります\n"
               "        inkan stamp DOC.pdf 名前 [オプション]\n"
               "                                       PDF のページに印鑑を押します\n"
               "                                       (inkan stamp --help を見てください)\n"
               "\n"
               "名前ごとに印鑑画像を描き、ウィンドウと同じく 印鑑_<名前>.<拡張子> "
               "として書き出し、\n"
               "書き出したファイルのパスを一つずつ表示します。ほかの種類は 日付印_<名前>、\n"
               "角印_<名前>、丸印_<名前> になります。\n"
               "\n"
               "オプション:\n"
               "  -f, --format FORMAT       png、jpg、bmp、svg、pdf のどれか (既定は png)\n"
               "  -o, --output DIR          書き出すフォルダー (既定はデスクトップの 印鑑画像)。\n"
               "                            名前が一つのときの「-」は画像を標準出力に書き出します\n"
               "      --list FILE           FILE から名前を一行に一つずつ読みます。文字コードは\n"
               "                            ウィンドウが読めるものならどれでもかまいません。\n"
               "                            空白の行は飛ばします\n"
               "      --force               名前に見えない行がほとんどのリストでも書き出します\n"
               "                            (プログラムのテキスト、住所、数字など)\n") +
           japaneseSealOptions() +
           QStringLiteral(
               "      --height PX           画像の高さ (画素)、16 から 4000 (既定は 90)。\n"
               "                            その大きさで描き、拡大はしません\n"
               "      --size MM             印影の高さ (ミリメートル)、印刷用。--dpi (既定は 600)\n"
               "                            で描き、その解像度をファイルに記録します。\n"
               "                            svg と pdf はこの高さになります (2 以上。既定は認印が\n"
               "                            12、日付印と丸印が 18、角印が 21)\n"
               "      --dpi N               png、jpg、bmp に記録する解像度。--size と一緒なら\n"
               "                            画素数は MM / 25.4 x N、なければ高さは 90 画素のまま\n"
               "      --alpha               アルファチャンネル付きの png: "
               "インクの色で、覆う割合を\n"
               "                            アルファにし、地は透明にします\n"
               "      --color COLOUR        インクの色: #RRGGBB、red か 赤 (#FF0000、既定)、\n"
               "                            vermilion か 朱 (#E34234)。白い紙の上で読めない\n"
               "                            薄い色 (白との明暗比が 3:1 未満) は使えません\n"
               "  -h, --help                この説明を表示します\n"
               "  -V, --version             バージョンを表示します\n"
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

QString englishStampHelpText() {
    return QStringLiteral(
        "Usage: inkan stamp DOC.pdf NAME [options]\n"
        "\n"
        "Stamps the seal (印鑑) of NAME onto pages of DOC.pdf at its true size and writes\n"
        "the stamped copy, printing its path. The copy is DOC.pdf byte for byte followed by\n"
        "an incremental update that adds the seal as a stamp annotation (printable, locked,\n"
        "drawn as outlines), so the document is not rewritten and its signatures stay valid.\n"
        "DOC.pdf itself is never changed.\n"
        "\n"
        "Options:\n"
        "      --page PAGES          N, N-M, first, last or all (default first)\n"
        "      --at X,Y              the seal's centre, X and Y millimetres in from the corner\n"
        "                            of the page as shown (default 20,20)\n"
        "      --from CORNER         top-left, top-right, bottom-left or bottom-right\n"
        "                            (default bottom-right)\n"
        "  -o, --output FILE         the copy (default: DOC_押印.pdf beside DOC.pdf); \"-\"\n"
        "                            writes it to standard output\n"
        "      --force               replace FILE when it exists\n"
        "      --kind KIND           mitome (認印, the default), date (日付印), square (角印)\n"
        "                            or round (丸印); NAME is a surname or a company's name\n"
        "      --face, --rim, --top, --day, --date-style, --title, --no-filler, --date\n"
        "                            the seal's face, rim and the kind's texts, as for the\n"
        "                            seal files (see inkan --help)\n"
        "      --size MM             the seal's height on the page (at least 2; default 12\n"
        "                            for 認印, 18 for 日付印 and 丸印, 21 for 角印)\n"
        "      --color COLOUR        the ink: #RRGGBB, red or 赤 (default), vermilion or 朱\n"
        "  -h, --help                show this help\n"
        "\n"
        "The page is taken as a viewer shows it: its crop box, turned by its rotation. A\n"
        "seal that would reach off the page is refused.\n"
        "\n"
        "Example, a 15 mm seal 30 mm in from the top-right corner of the last page:\n"
        "  inkan stamp 見積書.pdf 山田 --page last --from top-right --at 30,30 --size 15\n"
        "\n"
        "Exit status: 0 when the copy was written; 1 when the document cannot be stamped (not\n"
        "a PDF, damaged, encrypted, certified against changes, no such page, the seal off the\n"
        "page, the copy exists or cannot be written), and then nothing is written; 2 for a\n"
        "usage error; 130 or 143 when Ctrl-C or SIGTERM stopped it (nothing is written).\n");
}

QString japaneseStampHelpText() {
    return QStringLiteral(
        "使い方: inkan stamp DOC.pdf 名前 [オプション]\n"
        "\n"
        "名前の印鑑を DOC.pdf のページに実物の大きさで押し、押印した写しを書き出して、その\n"
        "パスを表示します。写しは DOC.pdf そのままのバイトの後ろに、印鑑をスタンプ注釈\n"
        "(印刷でき、動かないように固定し、輪郭で描いたもの) として加える増分更新を続けた\n"
        "ものです。文書を書き直さないので、電子署名は有効なままです。DOC.pdf そのものは\n"
        "決して変えません。\n"
        "\n"
        "オプション:\n"
        "      --page PAGES          N、N-M、first、last、all のどれか (既定は first)\n"
        "      --at X,Y              印鑑の中心。ページの角から X と Y ミリメートル内側\n"
        "                            (ページは表示されるとおりに数えます。既定は 20,20)\n"
        "      --from CORNER         top-left、top-right、bottom-left、bottom-right の\n"
        "                            どれか (既定は bottom-right)\n"
        "  -o, --output FILE         写しのファイル (既定は DOC.pdf と同じ場所の DOC_押印.pdf)。\n"
        "                            「-」なら標準出力に書き出します\n"
        "      --force               FILE があれば置き換えます\n"
        "      --kind KIND           mitome (認印、既定)、date (日付印)、square (角印)、\n"
        "                            round (丸印) のどれか。名前は苗字か会社名です\n"
        "      --face, --rim, --top, --day, --date-style, --title, --no-filler, --date\n"
        "                            印鑑の書体、枠、種類ごとの文字。印鑑画像と同じです\n"
        "                            (inkan --help を見てください)\n"
        "      --size MM             ページ上の印鑑の高さ (2 以上。既定は認印が 12、\n"
        "                            日付印と丸印が 18、角印が 21)\n"
        "      --color COLOUR        インクの色: #RRGGBB、red か 赤 (既定)、vermilion か 朱\n"
        "  -h, --help                この説明を表示します\n"
        "\n"
        "ページはビューアーが表示するとおりに数えます (トリミングボックスと回転のとおり)。\n"
        "ページからはみ出す印鑑は押しません。\n"
        "\n"
        "例: 最後のページの右上の角から 30 mm 内側に、15 mm の印鑑を押す:\n"
        "  inkan stamp 見積書.pdf 山田 --page last --from top-right --at 30,30 --size 15\n"
        "\n"
        "終了コード: 写しを書き出せたら 0。文書に押印できないとき (PDF でない、壊れている、\n"
        "暗号化されている、変更を禁じる証明がある、そのページがない、印鑑がページから\n"
        "はみ出す、写しがすでにある、写しを書き出せない) は 1 で、何も書き出しません。\n"
        "使い方の誤りは 2。Ctrl-C か SIGTERM で止めたときは 130 か 143 (何も書き出しません)。\n");
}

} // namespace commandline
