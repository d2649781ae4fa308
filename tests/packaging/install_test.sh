#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR, under the configured prefix and under another
# one, and checks what lands there: the program, a desktop entry that validates, the icon in
# every size of the icon theme, the manual pages in English and Japanese, the AppStream
# metadata that validates, the licence and the changelog.
#   install_test.sh BUILD_DIR PROGRAM SIZE...
set -euo pipefail
build=$1
program=$2
shift 2
sizes=("$@")
here=$(dirname "$0")
source "$here/layout.sh"
id=$(appstream_id "$build")
[[ -n "$id" ]] || fail "no INKAN_APPSTREAM_ID in $build/CMakeCache.txt"
libdir=$(library_dir "$build")
[[ -n "$libdir" ]] || fail "no INKAN_PDF_LIBRARY_DIR in $build/CMakeCache.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Width, height, bit depth and colour type from a PNG's header.
png_header() {
    local bytes
    bytes=($(od -An -tu1 -N26 "$1"))
    local signature="${bytes[*]:0:8}"
    [[ "$signature" == "137 80 78 71 13 10 26 10" ]] || fail "$1 is not a PNG file"
    echo $(((bytes[16] << 24) | (bytes[17] << 16) | (bytes[18] << 8) | bytes[19])) \
        $(((bytes[20] << 24) | (bytes[21] << 16) | (bytes[22] << 8) | bytes[23])) \
        "${bytes[24]}" "${bytes[25]}"
}

# The value of a key of the desktop entry, the key taken literally (as Name[ja]).
desktop_value() {
    awk -v key="$2" 'index($0, key "=") == 1 { print substr($0, length(key) + 2) }' "$1"
}

# The options both manual pages list.
manual_options=(--list --force -f --format -o --output --date --height --size --dpi --alpha
    --color --kind --face --rim --top --day --date-style --title --no-filler --page --at --from
    --sign --passin --nssdb --reason --location --json --mark --mark-text --tally --binding --name
    -h --help -V --version)

# Checks the manual page $1, named $2 in messages: a whole gzip file that groff formats without
# a warning (so every long line can be broken), with no unfilled @...@ field and the sections
# given after the name. Prints its text as formatted.
formatted_manual_page() {
    local page=$1 what=$2
    shift 2
    gzip -t "$page" || fail "$what is not a whole gzip file"
    local warnings
    warnings=$(zcat "$page" | groff -k -man -Tutf8 -ww -z 2>&1)
    [[ -z "$warnings" ]] || fail "groff warns about $what: $warnings"
    grep -q '@' <<<"$(zcat "$page")" && fail "$what holds an unfilled @...@ field"
    local text section
    text=$(zcat "$page" | groff -k -man -Tutf8 -P-cbou 2>/dev/null)
    for section in "$@"; do
        grep -qx "$section" <<<"$text" || fail "$what has no section $section"
    done
    echo "$text"
}

# A PDF of one blank A4 page, written as $1.
write_document() {
    local objects=('<< /Type /Catalog /Pages 2 0 R >>' '<< /Type /Pages /Kids [3 0 R] /Count 1 >>'
        '<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>')
    local text=$'%PDF-1.4\n' offsets=() i
    for i in "${!objects[@]}"; do
        offsets+=("${#text}")
        text+="$((i + 1)) 0 obj"$'\n'"${objects[i]}"$'\nendobj\n'
    done
    local xref=${#text}
    text+=$'xref\n0 4\n0000000000 65535 f \n'
    for i in "${offsets[@]}"; do
        text+=$(printf '%010d 00000 n ' "$i")$'\n'
    done
    text+=$'trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n'"$xref"$'\n%%EOF\n'
    printf '%s' "$text" >"$1"
}

# The installed program loads its PDF library from the installed tree, and only for the commands
# that read a PDF: it stamps a document and verifies the copy.
check_pdf_library() {
    local root=$1
    local library
    library=$(realpath "$root/$libdir/libinkan_pdf.so")
    local loaded
    loaded=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=files "$root/bin/inkan" --version 2>&1 >/dev/null)
    grep -E 'file=\S*(libinkan_pdf|libqpdf|libpoppler|libnss3)' <<<"$loaded" &&
        fail "bin/inkan --version loads the PDF libraries"
    local document=$work/document.pdf copy=$work/document_押印.pdf
    write_document "$document"
    rm -f "$copy"
    loaded=$(env -u DISPLAY -u WAYLAND_DISPLAY LD_DEBUG=files LC_ALL=C.UTF-8 \
        "$root/bin/inkan" stamp "$document" 山田 -o "$copy" 2>&1 >/dev/null) ||
        fail "the installed bin/inkan stamp failed: $(grep -v 'file=\|^ *[0-9]*:' <<<"$loaded")"
    grep -qF "file=$library " <<<"$loaded" ||
        fail "the installed bin/inkan stamp did not load $library"
    [[ -s "$copy" ]] || fail "the installed bin/inkan stamp wrote no copy"
    env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/inkan" verify "$copy" >/dev/null ||
        fail "the installed bin/inkan verify failed on its stamped copy"
    return 0
}

check_installed() {
    local root=$1

    same_files "$root" "$(expected_files "$id" "$libdir" "${sizes[@]}")" "$(files_under "$root")"

    [[ -x "$root/bin/inkan" ]] || fail "bin/inkan is not executable"
    cmp -s "$program" "$root/bin/inkan" || fail "bin/inkan is not the program that was built"
    version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/inkan" --version) ||
        fail "the installed bin/inkan --version failed"
    [[ "$version" == "inkan "* ]] || fail "bin/inkan --version printed: $version"
    # Without a display, an installed copy points at its command line, not at the build's
    # run.sh.
    local hint
    hint=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/bin/inkan" 2>&1) &&
        fail "bin/inkan without a display did not fail"
    grep -q 'inkan --help' <<<"$hint" || fail "bin/inkan without a display said: $hint"
    grep -q 'run\.sh' <<<"$hint" && fail "bin/inkan without a display points at run.sh: $hint"
    check_pdf_library "$root"

    local entry=$root/share/applications/inkan.desktop
    local report
    report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
    # Hints are advice; errors and warnings are faults.
    if grep -E '(error|warning):' <<<"$report" >&2; then
        fail "desktop-file-validate found faults in the desktop entry"
    fi
    local key value
    while IFS='|' read -r key value; do
        [[ "$(desktop_value "$entry" "$key")" == "$value" ]] ||
            fail "desktop entry: $key is '$(desktop_value "$entry" "$key")', not '$value'"
    done <<'KEYS'
Type|Application
Name[ja]|印鑑画像作成
Exec|inkan
Icon|inkan
Terminal|false
Categories|Graphics;Office;
KEYS
    local name
    for name in Name Comment 'Comment[ja]'; do
        [[ -n "$(desktop_value "$entry" "$name")" ]] || fail "desktop entry: no $name"
    done

    local size
    for size in "${sizes[@]}"; do
        local icon=$root/share/icons/hicolor/${size}x${size}/apps/inkan.png
        local header
        header=$(png_header "$icon")
        [[ "$header" == "$size $size 8 6" ]] ||
            fail "$icon: width, height, depth and colour type are $header, not $size $size 8 6 (RGBA)"
    done

    local page=$root/share/man/man1/inkan.1.gz
    local text
    text=$(formatted_manual_page "$page" "the manual page" NAME SYNOPSIS DESCRIPTION OPTIONS \
        'EXIT STATUS' FILES EXAMPLES) || exit 1
    local option
    local options
    options=$(sed -n '/^OPTIONS$/,/^EXIT STATUS$/p' <<<"$text")
    for option in "${manual_options[@]}"; do
        grep -qe "$option" <<<"$options" || fail "the manual page's OPTIONS do not list $option"
    done
    grep -q '#E34234' <<<"$options" || fail "the manual page does not give vermilion's value"

    check_japanese_manual_page "$root"
    check_metainfo "$root"
    check_licence "$root"
    return 0
}

# The Japanese manual page: found by man -L ja, formatted without a warning (every long line can
# be broken), with its sections and the options the English page lists, written in Japanese.
check_japanese_manual_page() {
    local root=$1
    local page=$root/share/man/ja/man1/inkan.1.gz
    local found
    found=$(MANPATH="$root/share/man" man -w -L ja inkan) || fail "man -L ja finds no inkan page"
    [[ "$found" == "$page" ]] || fail "man -L ja inkan finds $found, not $page"
    local text
    text=$(formatted_manual_page "$page" "the Japanese manual page" 名前 書式 説明 オプション \
        終了ステータス ファイル 例) || exit 1
    local options option
    options=$(sed -n '/^オプション$/,/^終了ステータス$/p' <<<"$text")
    for option in "${manual_options[@]}"; do
        grep -qe "$option" <<<"$options" ||
            fail "the Japanese manual page's オプション do not list $option"
    done
    # Written in Japanese: sentences that end as Japanese ones do.
    [[ $(grep -cE 'ます。|です。' <<<"$text") -gt 50 ]] || fail "the Japanese manual page is not Japanese"
    return 0
}

# The AppStream metadata: valid, with the Japanese name, the summary, the licence, a screenshot
# and the desktop entry installed beside it.
check_metainfo() {
    local root=$1
    local metainfo=$root/share/metainfo/$id.metainfo.xml
    local report
    report=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) ||
        fail "appstreamcli validate: $report"
    local wanted
    for wanted in "<id>$id</id>" '<name xml:lang="ja">印鑑画像作成</name>' \
        '<summary xml:lang="ja">' '<project_license>GPL-3.0-or-later</project_license>' \
        '<screenshot type="default">' '<launchable type="desktop-id">inkan.desktop</launchable>'; do
        grep -qF "$wanted" "$metainfo" || fail "the AppStream metadata lacks $wanted"
    done
    [[ -f "$root/share/applications/inkan.desktop" ]] ||
        fail "the AppStream metadata launches a desktop entry that is not installed"
    grep -q '@[A-Z_]*@' "$metainfo" && fail "the AppStream metadata holds an unfilled @...@ field"
    return 0
}

# The licence in Debian's machine-readable form, and the package's changelog.
check_licence() {
    local root=$1
    local copyright=$root/share/doc/inkan/copyright
    head -n1 "$copyright" |
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
        fail "the copyright file is not in the machine-readable format"
    grep -qx 'License: GPL-3.0-or-later' "$copyright" || fail "the copyright file names no GPL-3.0-or-later"
    gzip -t "$root/share/doc/inkan/changelog.Debian.gz" ||
        fail "changelog.Debian.gz is not a whole gzip file"
}

# The program in the build tree, without a display, points at run.sh, which starts it there.
hint=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" 2>&1) &&
    fail "the built program without a display did not fail"
grep -q 'run\.sh' <<<"$hint" || fail "the built program without a display said: $hint"

# The prefix the build was configured with, in a DESTDIR: nothing may land outside it.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
[[ "$prefix" == /* ]] || fail "no install prefix in $build/CMakeCache.txt"
DESTDIR="$work/configured" cmake --install "$build" >"$work/configured.log" 2>&1 ||
    { cat "$work/configured.log" >&2; fail "cmake --install failed"; }
outside=$(cd "$work/configured" && find . -type f -not -path ".$prefix/*")
[[ -z "$outside" ]] || fail "installed outside the prefix $prefix: $outside"
check_installed "$work/configured$prefix"

# Another prefix, given at install time.
DESTDIR="$work/other" cmake --install "$build" --prefix /opt/inkan >"$work/other.log" 2>&1 ||
    { cat "$work/other.log" >&2; fail "cmake --install --prefix failed"; }
same_files "another prefix" \
    "$(expected_files "$id" "$libdir" "${sizes[@]}" | sed 's|^|opt/inkan/|')" \
    "$(files_under "$work/other")"
check_installed "$work/other/opt/inkan"

echo "installed layout checked under $prefix and /opt/inkan"
