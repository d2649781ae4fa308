#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# Only packages that are missing are installed; an up-to-date machine
# touches nothing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev qt6-svg-dev
  zlib1g-dev libjpeg-dev libicu-dev libharfbuzz-dev
  # PDFs to stamp: read with qpdf, their pages drawn by Poppler
  libqpdf-dev libpoppler-qt6-dev
  # Qt's own texts (the file dialog, the standard buttons) in Japanese
  qt6-translations-l10n
  # tests and benchmarks (Qt's private headers only to switch accessibility on in tests)
  libgtest-dev libgmock-dev libbenchmark-dev qt6-base-private-dev
  clang libclang-rt-14-dev
  # fonts of the seal and the windows
  fontconfig fonts-kouzan-mouhitsu fonts-ipafont-mincho fonts-ipafont-gothic
  fonts-ipaexfont-gothic fonts-ipamj-mincho fonts-klee
  # real-window smoke test
  xvfb xdotool imagemagick x11-utils xclip
  # PDF seals and stamped documents rendered back in the tests (pdftoppm), signed ones checked
  # (pdfsig), and the signer's certificate made (certutil); the date seals' dates read back
  poppler-utils libnss3-tools tesseract-ocr tesseract-ocr-eng
  # person names the name model was not made from, read by the list tests
  ipadic-common
  # install and package tests: the desktop entry's validator, the Debian package's
  # dependencies (dpkg-shlibdeps) and changelog, the manual pages' formatter and man -L ja,
  # the AppStream metadata's validator, Debian's package checker
  desktop-file-utils dpkg-dev groff-base man-db appstream lintian
  # the window tests run again in the Japanese locale
  locales
)

if [[ "${1:-}" == "--runtime" ]]; then
  packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins libgl-dev qt6-svg-dev
            zlib1g-dev libjpeg-dev libicu-dev libharfbuzz-dev libqpdf-dev libpoppler-qt6-dev
            qt6-translations-l10n
            fontconfig fonts-kouzan-mouhitsu
            fonts-ipafont-mincho fonts-ipafont-gothic fonts-ipaexfont-gothic fonts-ipamj-mincho
            fonts-klee x11-utils)
fi

# One question to dpkg for the whole list.
installed=" $(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '/ ok installed$/ { printf "%s ", $1 }')"
missing=()
for p in "${packages[@]}"; do
  [[ "$installed" == *" $p "* ]] || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The Japanese locale that the window tests run in too (not needed to run the program).
if [[ "${1:-}" != "--runtime" ]] && ! locale -a | grep -qix 'ja_JP\.utf-\?8'; then
  echo "Generating the locale ja_JP.UTF-8"
  sed -i 's/^# *\(ja_JP\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi
