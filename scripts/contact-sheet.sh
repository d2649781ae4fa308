#!/usr/bin/env bash
# Draws the seals of a fixed set of names (kanji, kana, katakana with the long
# mark and small kana, old forms, one-character and long names) and lays them
# out on one contact sheet, to look at the seals as a user would.
#
#   scripts/contact-sheet.sh [-b INKAN] [-o SHEET] [-z ZOOM] [NAME...]
#   scripts/contact-sheet.sh -k [-b INKAN] [-o SHEET] [-s MM] [-d DPI]
#
# INKAN defaults to build/test/app/inkan, SHEET to build/contact-sheet.png and ZOOM
# (each seal enlarged by this whole factor, pixels kept sharp) to 2. Names given
# on the command line replace the fixed set. With -k the sheet holds every kind of
# seal (認印, 日付印 in two date styles, 角印 of a short and a long name, 丸印 of a
# short and a long name) in every face, a row a face, each MM millimetres high at
# DPI (default 18 mm at 300 dpi), and a last row of the same in the kinds' own faces
# at the standard 90 pixels; SHEET defaults to build/contact-sheet-kinds.png.
# Needs ImageMagick's montage and mogrify.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
inkan=$root/build/test/app/inkan
sheet=$root/build/contact-sheet.png
zoom=2
kinds=0
size=18
dpi=300
sheet_given=0
while getopts "b:o:z:ks:d:" opt; do
  case $opt in
    b) inkan=$OPTARG ;;
    o) sheet=$OPTARG; sheet_given=1 ;;
    z) zoom=$OPTARG ;;
    k) kinds=1 ;;
    s) size=$OPTARG ;;
    d) dpi=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))

label_font=$(fc-match -f '%{file}' 'IPAexGothic')
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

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
        QT_QPA_PLATFORM=offscreen "$inkan" $options -o - "$name" >"$work/$n.png"
        tiles+=(-label "$label 90px" "$work/$n.png")
      else
        # shellcheck disable=SC2086
        QT_QPA_PLATFORM=offscreen "$inkan" $options --face "$face" --size "$size" --dpi "$dpi" \
          -o - "$name" >"$work/$n.png"
        tiles+=(-label "$label $face" "$work/$n.png")
      fi
      # The sheet shows the paper white: a PNG's clear colour is its paper.
      mogrify -alpha off "$work/$n.png"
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
