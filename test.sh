#!/usr/bin/env bash
# Installs what is missing, builds everything, runs the fuzzers for a short
# bounded time, then every test (unit, widget and the real-window smoke test),
# and every test again built with AddressSanitizer and UndefinedBehaviorSanitizer
# (scripts/sanitize.sh; SANITIZE=0 leaves that out).
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DINKAN_WERROR=ON \
    -DINKAN_SMOKE_TEST=ON
cmake --build build/test

if [[ -x fuzz/run.sh ]]; then
    BUILD_DIR="$PWD/build/fuzz" fuzz/run.sh "${FUZZ_SECONDS:-20}"
fi

(cd build/test && ctest --output-on-failure --timeout 300)

if [[ "${SANITIZE:-1}" != 0 ]]; then
    scripts/sanitize.sh
fi
