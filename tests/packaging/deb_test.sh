#!/usr/bin/env bash
# Makes the Debian package from the build with cpack, into a temporary folder, and reads it
# back: its control fields, its dependencies (those of the program's libraries and those it
# loads at run time), its files, its changelog, what Debian's checker lintian finds in it (no
# error and no warning), and whether apt would install it here.
#   deb_test.sh BUILD_DIR VERSION SIZE...
set -euo pipefail
build=$1
version=$2
shift 2
sizes=("$@")
here=$(dirname "$0")
source "$here/layout.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack -G DEB failed"; }
packages=("$work"/inkan_*.deb)
[[ ${#packages[@]} -eq 1 && -f "${packages[0]}" ]] || fail "cpack made no single inkan_*.deb"
deb=${packages[0]}

field() {
    dpkg-deb --field "$deb" "$1"
}

[[ "$(field Package)" == inkan ]] || fail "Package is '$(field Package)'"
[[ "$(field Section)" == graphics ]] || fail "Section is '$(field Section)'"
[[ "$(field Architecture)" == "$(dpkg --print-architecture)" ]] ||
    fail "Architecture is '$(field Architecture)', not this machine's"
[[ "$(field Version)" == "$version"-* ]] || fail "Version '$(field Version)' is not $version"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\>]+@[^\>]+\>$ ]] ||
    fail "Maintainer '$(field Maintainer)' is not a name and an address"
description=$(field Description)
[[ -n "${description%%$'\n'*}" && "$description" == *$'\n'* ]] ||
    fail "the Description has no summary line or no long description"

# Dependency names without their versions, one a line: the program's libraries and those of the
# PDF library it loads (qpdf, Poppler, NSS, OpenSSL's libcrypto).
depends=$(field Depends | tr ',' '\n' | sed 's/(.*)//; s/[[:space:]]//g' | sort -u)
for needed in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 zlib1g libjpeg62-turbo libicu72 \
    libharfbuzz0b qt6-qpa-plugins qt6-translations-l10n fonts-kouzan-mouhitsu fonts-ipafont-mincho \
    fonts-ipafont-gothic fonts-ipaexfont-gothic fonts-ipamj-mincho fonts-klee \
    libqpdf29 libpoppler-qt6-3 libnss3 libssl3; do
    grep -qx "$needed" <<<"$depends" || fail "Depends lacks $needed: $(field Depends)"
done

# The package holds the installed layout under /usr, and nothing else.
mkdir "$work/contents"
dpkg-deb --extract "$deb" "$work/contents"
same_files "the package" \
    "$(expected_files "$(appstream_id "$build")" "$(library_dir "$build")" "${sizes[@]}" |
        sed 's|^|usr/|')" \
    "$(files_under "$work/contents")"
[[ -x "$work/contents/usr/bin/inkan" ]] || fail "usr/bin/inkan is not executable"
if [[ $(dpkg-deb --contents "$deb" | awk '{ print $2 }' | sort -u) != root/root ]]; then
    fail "files in the package are not owned by root"
fi

# The changelog's latest entry is this package's version.
changelog_version=$(zcat "$work/contents/usr/share/doc/inkan/changelog.Debian.gz" |
    dpkg-parsechangelog -l - -S Version)
[[ "$changelog_version" == "$(field Version)" ]] ||
    fail "changelog.Debian's latest entry is $changelog_version, the package $(field Version)"

# Debian's checker: no error and no warning (its notes and pedantic remarks are advice).
if ! lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1; then
    cat "$work/lintian.log" >&2
    fail "lintian finds errors or warnings in the package, or cannot check it"
fi

# apt resolves every dependency on this machine (a simulation: nothing is installed).
if ! apt-get install --simulate -o Debug::NoLocking=1 "$deb" >"$work/apt.log" 2>&1; then
    cat "$work/apt.log" >&2
    fail "apt-get would not install the package"
fi
grep -q '^Inst inkan ' "$work/apt.log" || { cat "$work/apt.log" >&2; fail "apt-get installs no inkan"; }

echo "package $(basename "$deb") checked"
