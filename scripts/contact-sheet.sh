#!/usr/bin/env bash
# Draws the seals of a fixed set of names (kanji, kana, katakana with the long
# mark and small kana, old forms, one-character and long names) and lays them
# out on one contact sheet, to look at the seals as a user would.
#
#   scripts/contact-sheet.sh [-b INKAN] [-o SHEET] [-z ZOOM] [NAME...]
#   scripts/contact-sheet.sh -k [-b INKAN] [-o SHEET] [-s MM] [-d DPI]
#   scripts/contact-sheet.sh -c [-b INKAN] [-o SHEET] [-s MM] [-d DPI]
#
# INKAN defaults to build/test/app/inkan, SHEET to build/contact-sheet.png and ZOOM
# (each seal enlarged by this whole factor, pixels kept sharp) to 2. Names given
# on the command line replace the fixed set. With -k the sheet holds every kind of
# seal (認印, 日付印 in two date styles, 角印 of a short and a long name, 丸印 of a
# short and a long name) in every face, a row a face, each MM millimetres high at
# DPI (default 18 mm at 300 dpi), and a last row of the same in the kinds' own faces
# at the standard 90 pixels; SHEET defaults to build/contact-sheet-kinds.png.
# With -c the sheet holds the layouts that everyday input asks of the kinds (dates of
# one and two digits, 角印 of two characters, short grids and spaces, long 丸印 names
# and titles of every length, long 認印 names, texts too long for their seal), each
# at MM millimetres at DPI (default 18 mm at 600 dpi) and beside it at 90 pixels,
# enlarged twice with its pixels kept sharp; a seal the program refuses is a tile
# with its exit status and message. SHEET defaults to build/contact-sheet-cases.png.
# Needs ImageMagick's montage and mogrify.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
inkan=$root/build/test/app/inkan
sheet=$root/build/contact-sheet.png
zoom=2
kinds=0
cases=0
size=18
dpi=300
sheet_given=0
dpi_given=0
while getopts "b:o:z:kcs:d:" opt; do
  case $opt in
    b) inkan=$OPTARG ;;
    o) sheet=$OPTARG; sheet_given=1 ;;
    z) zoom=$OPTARG ;;
    k) kinds=1 ;;
    c) cases=1 ;;
    s) size=$OPTARG ;;
    d) dpi=$OPTARG; dpi_given=1 ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

label_font=$(fc-match -f '%{file}' 'IPAexGothic')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A seal the program refuses, as a tile: MESSAGE on white, in PNG file OUT.
refusal_tile() {
  convert -size 180x180 -background white -fill '#333333' -font "$label_font" \
    -pointsize 11 caption:"${2#inkan: }" "$1"
}

# Draws one seal into PNG file OUT, its pixels enlarged ZOOM times, with the program's ARGS
# (ending in the name); a refusal becomes a tile with the exit status and the message's first
# line.
seal_tile() {
  local out=$1 zoom=$2 status=0
  shift 2
  QT_QPA_PLATFORM=offscreen "$inkan" "$@" -o - >"$out" 2>"$out.err" || status=$?
  if ((status != 0)); then
    refusal_tile "$out" "exit $status: $(head -1 "$out.err" | sed "s/^inkan: //")"
    return
  fi
  # The sheet shows the paper white: a PNG's clear colour is its paper.
  mogrify -alpha off "$out"
  if ((zoom > 1)); then
    mogrify -filter point -resize "$((zoom * 100))%" "$out"
  fi
}

if ((cases)); then
  ((sheet_given)) || sheet=$root/build/contact-sheet-cases.png
  ((dpi_given)) || dpi=600
  # Each seal: a label, then the options that draw it; NAME last.
  seals=(
    "日付印 short 1.7 楷書|--kind date --date-style short --day 1989-01-07|山田"
    "日付印 short 5.1 楷書|--kind date --date-style short --day 2019-05-01|山田"
    "日付印 2026.1.7 楷書|--kind date --top 受付 --day 2026-01-07|山田"
    "日付印 2026.12.17 楷書|--kind date --top 受付 --day 2026-12-17|山田"
    "日付印 2026.1.7 明朝|--kind date --face mincho --top 受付 --day 2026-01-07|山田"
    "日付印 2026.12.17 明朝|--kind date --face mincho --top 受付 --day 2026-12-17|山田"
    "日付印 令和元.5.1|--kind date --top 経理部 --date-style era-kanji --day 2019-05-01|佐々木"
    "日付印 S64.1.7 明朝|--kind date --face mincho --date-style era --day 1989-01-07|佐々木"
    "日付印 top 長い|--kind date --top 株式会社山田商事経理部総務課|山田"
    "角印 2字|--kind square|山田"
    "角印 2字 no-filler|--kind square --no-filler|山田"
    "角印 7字 no-filler|--kind square --no-filler|株式会社山田商"
    "角印 ス|--kind square --no-filler|有限会社ラクス"
    "角印 C|--kind square --no-filler|株式会社ABC"
    "角印 空白|--kind square|山田 商事"
    "角印 13字+之印|--kind square|株式会社日本印鑑製作所本店"
    "丸印 代表取締役印|--kind round|株式会社山田商事"
    "丸印 代表者印|--kind round --title 代表者印|株式会社山田商事"
    "丸印 代表社員印|--kind round --title 代表社員印|合同会社山田商事"
    "丸印 社印|--kind round --title 社印|山田商事株式会社"
    "丸印 20字|--kind round|株式会社山田エンジニアリングサービス東京"
    "丸印 30字|--kind round|株式会社山田エンジニアリングサービス東京支社大阪営業所第一課"
    "丸印 title 長い|--kind round --title 代表取締役社長之印章印|株式会社山田商事"
    "認印 16字|--kind mitome|寿限無寿限無五劫の擦り切れ海砂利"
    "認印 20字|--kind mitome|寿限無寿限無五劫の擦り切れ海砂利水魚の水"
  )
  tiles=()
  n=0
  for seal in "${seals[@]}"; do
    IFS='|' read -r label options name <<<"$seal"
    for at in size pixels; do
      n=$((n + 1))
      if [[ $at == size ]]; then
        sized=(--size "$size" --dpi "$dpi")
        tag="${size}mm"
        zoom_at=1
      else
        sized=()
        tag=90px
        zoom_at=2
      fi
      # shellcheck disable=SC2086
      seal_tile "$work/$n.png" "$zoom_at" $options "${sized[@]}" "$name"
      tiles+=(-label "$label $tag" "$work/$n.png")
    done
  done
  mkdir -p "$(dirname "$sheet")"
  montage -font "$label_font" -pointsize 12 -tile 8x -geometry '+6+6' \
    -background '#e8e8e8' "${tiles[@]}" "$sheet"
  echo "$sheet"
  exit 0
fi

if ((kinds)); then
  ((sheet_given)) || sheet=$root/build/contact-sheet-kinds.png
  # Each seal: a label, then the options that draw it; NAME last.
  seals=(
    "認印|--kind mitome|山田"
    "日付印 western|--kind date --top 受付 --day 2026-12-17|山田"
    "日付印 era-kanji|--kind date --top 経理部 --day 2019-05-01 --date-style era-kanji|佐々木"
    "角印 4|--kind square|山田商事"
    "角印 14+之印|--kind square|株式会社山田エンジニアリング"
    "丸印|--kind round|株式会社山田商事"
    "丸印 代表者印|--kind round --title 代表者印|一般社団法人日本印鑑協会東京支部"
  )
  tiles=()
  n=0
  for face in gyosho kaisho mincho own; do
    for seal in "${seals[@]}"; do
      IFS='|' read -r label options name <<<"$seal"
      n=$((n + 1))
      if [[ $face == own ]]; then
        # shellcheck disable=SC2086
        seal_tile "$work/$n.png" 1 $options "$name"
        tiles+=(-label "$label 90px" "$work/$n.png")
      else
        # shellcheck disable=SC2086
        seal_tile "$work/$n.png" 1 $options --face "$face" --size "$size" --dpi "$dpi" "$name"
        tiles+=(-label "$label $face" "$work/$n.png")
      fi
    done
  done
  mkdir -p "$(dirname "$sheet")"
  montage -font "$label_font" -pointsize 12 -tile "${#seals[@]}x" -geometry '+6+6' \
    -background '#e8e8e8' "${tiles[@]}" "$sheet"
  echo "$sheet"
  exit 0
fi

names=(
  # common surnames of two and three characters
  山田 佐藤 鈴木 高橋 田中 渡辺 伊藤 中村 小林 加藤 村田 高田 市川 野口 岩崎 森田
  佐々木 長谷川 東海林 五十嵐 一ノ瀬 小鳥遊 勅使河原 五十嵐二郎
  # kana
  さとう いのうえ やまだ あべ しょう きゃりー
  # katakana with the long mark, small kana and the wave dash
  ルーカス シュー マーティン チャップリン ジョン キャシー ショッカー ミ〜ナ 「山」
  # old and variant forms that the brush face lacks
  髙橋 𠮷田 齋藤 渡邊 國分 髙 邉見
  # one character, flat marks
  一 二 林 森 ー 一一 三
  # Latin letters and long lines of a name list
  ABC Smith 一二三四五六七八九十壱 寿限無寿限無五劫の擦り切れ
)
if (($#)); then
  names=("$@")
fi

# A name the program refuses (too long to read at 90 pixels) gets a tile with its message.
QT_QPA_PLATFORM=offscreen "$inkan" "${names[@]}" -f png -o "$work" >/dev/null 2>"$work/refused" ||
  true
if ((zoom > 1)); then
  mogrify -filter point -resize "$((zoom * 100))%" "$work"/*.png
fi

tiles=()
for name in "${names[@]}"; do
  file=$work/印鑑_$name.png
  if [[ ! -e $file ]]; then
    refusal_tile "$file" "$(grep -F "「$name」" "$work/refused" | head -1)"
  fi
  tiles+=(-label "$name" "$file")
done
mkdir -p "$(dirname "$sheet")"
montage -font "$label_font" -pointsize 12 -tile 10x -geometry '+6+6' -background '#e8e8e8' "${tiles[@]}" "$sheet"
echo "$sheet"
