#!/usr/bin/env bash
# Draws the seals of a fixed set of names (kanji, kana, katakana with the long
# mark and small kana, old forms, one-character and long names) and lays them
# out on one contact sheet, to look at the seals as a user would.
#
#   scripts/contact-sheet.sh [-b INKAN] [-o SHEET] [-z ZOOM] [NAME...]
#
# INKAN defaults to build/test/app/inkan, SHEET to build/contact-sheet.png and ZOOM
# (each seal enlarged by this whole factor, pixels kept sharp) to 2. Names given
# on the command line replace the fixed set. Needs ImageMagick's montage and mogrify.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
inkan=$root/build/test/app/inkan
sheet=$root/build/contact-sheet.png
zoom=2
while getopts "b:o:z:" opt; do
  case $opt in
    b) inkan=$OPTARG ;;
    o) sheet=$OPTARG ;;
    z) zoom=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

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

label_font=$(fc-match -f '%{file}' 'IPAexGothic')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

QT_QPA_PLATFORM=offscreen "$inkan" "${names[@]}" -f png -o "$work" >/dev/null

tiles=()
for name in "${names[@]}"; do
  file=$work/印鑑_$name.png
  tiles+=(-label "$name" "$file")
done
if ((zoom > 1)); then
  mogrify -filter point -resize "$((zoom * 100))%" "$work"/*.png
fi
mkdir -p "$(dirname "$sheet")"
montage -font "$label_font" -pointsize 12 -tile 10x -geometry '+6+6' -background '#e8e8e8' "${tiles[@]}" "$sheet"
echo "$sheet"
