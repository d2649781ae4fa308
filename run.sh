#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh --runtime
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DINKAN_BUILD_TESTS=OFF -DINKAN_BUILD_BENCH=OFF
# Everything `cmake --install build/release` installs: the program, its icons and manual page.
cmake --build build/release

# Qt would abort with a toolkit message when there is no display to open.
if [[ -z "${QT_QPA_PLATFORM:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    if [[ -z "${DISPLAY:-}" ]]; then
        problem="none is set here (DISPLAY is empty)"
    elif ! xdpyinfo >/dev/null 2>&1; then
        problem="the display $DISPLAY cannot be opened"
    fi
    if [[ -n "${problem:-}" ]]; then
        cat >&2 <<MSG
inkan is built (build/release/app/inkan), but it is a desktop program and
needs a display, and $problem.
Run it from a desktop session, or start it on a virtual display:
  apt-get install xvfb && xvfb-run -a ./run.sh
Seals can also be made without a window: build/release/app/inkan --help
MSG
        exit 1
    fi
fi

exec build/release/app/inkan
