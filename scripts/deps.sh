#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need: all of them, or with
# --runtime only those that ./run.sh needs to build the program and start it. Only packages that
# are missing are installed; an up-to-date machine touches nothing.
set -euo pipefail

# What ./run.sh needs: the build, the libraries, Qt's Japanese texts and the fonts.
runtime=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-svg-dev
  zlib1g-dev libjpeg-dev libicu-dev libharfbuzz-dev
  # PDFs to stamp: read with qpdf, their pages drawn by Poppler; signed with NSS (keys, tokens,
  # CMS), a PKCS#12 file read with OpenSSL
  libqpdf-dev libpoppler-qt6-dev libnss3-dev libssl-dev
  # Qt's own texts (the file dialog, the standard buttons) in Japanese
  qt6-translations-l10n
  # fonts of the seal and the windows
  fontconfig fonts-kouzan-mouhitsu fonts-ipafont-mincho fonts-ipafont-gothic
  fonts-ipaexfont-gothic fonts-ipamj-mincho fonts-klee
  # whether there is a display to open (xdpyinfo)
  x11-utils
)

# What ./test.sh needs beyond that.
testing=(
  # tests and benchmarks (Qt's private headers only to switch accessibility on in tests)
  libgtest-dev libgmock-dev libbenchmark-dev qt6-base-private-dev
  clang libclang-rt-14-dev
  # real-window smoke test
  xvfb xdotool imagemagick xclip
  # PDF seals and stamped documents rendered back in the tests (pdftoppm), signed ones checked
  # (pdfsig), and the signers' certificates, databases and tokens made (openssl, certutil,
  # pk12util, modutil, a software token); the date seals' dates read back; stamped documents
  # checked (qpdf) and drawn by a reader that applies /UserUnit (gs)
  poppler-utils libnss3-tools openssl softhsm2 tesseract-ocr tesseract-ocr-eng qpdf ghostscript
  # person names the name model was not made from, read by the list tests
  ipadic-common
  # install and package tests: the desktop entry's validator, the Debian package's
  # dependencies (dpkg-shlibdeps) and changelog, the manual pages' formatter and man -L ja,
  # the AppStream metadata's validator, Debian's package checker
  desktop-file-utils dpkg-dev groff-base man-db appstream lintian
  # the window tests run again in the Japanese locale
  locales
)

packages=("${runtime[@]}")
if [[ "${1:-}" != "--runtime" ]]; then
  packages+=("${testing[@]}")
fi

# One question to dpkg for the whole list. dpkg-query fails when it has never heard of one of
# the names, which is every package a fresh machine never had: those are simply missing.
installed=" $({ dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true; } |
  awk '/ ok installed$/ { printf "%s ", $1 }')"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing ${#missing[@]} missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Japanese locale that the window tests run in too (not needed to run the program).
# INKAN_LOCALE_GEN names another list of locales to generate, for the test of this script.
locale_list=${INKAN_LOCALE_GEN:-/etc/locale.gen}
if [[ "${1:-}" != "--runtime" ]] && ! { locale -a 2>/dev/null || true; } |
  grep -qix 'ja_JP\.utf-\?8'; then
  echo "Generating the locale ja_JP.UTF-8"
  touch "$locale_list"
  sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' "$locale_list"
  grep -qx 'ja_JP.UTF-8 UTF-8' "$locale_list" || echo 'ja_JP.UTF-8 UTF-8' >>"$locale_list"
  locale-gen >/dev/null
fi
