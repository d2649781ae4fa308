#!/usr/bin/env bash
# Installs what is missing, builds everything, runs every test (unit, widget, packaging and the
# real-window smoke test), then the fuzzers for a short bounded time and every test again built
# with AddressSanitizer and UndefinedBehaviorSanitizer (scripts/sanitize.sh; SANITIZE=0 leaves
# that out). The fuzzers and the sanitizer tests share one sanitized tree, build/asan.
set -euo pipefail
cd "$(dirname "$0")"

stage() {
    echo "== $1 ($(date +%T))"
}

stage "packages"
scripts/deps.sh
stage "build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Release -DINKAN_WERROR=ON \
    -DINKAN_SMOKE_TEST=ON
cmake --build build/test

stage "tests"
(cd build/test && ctest --output-on-failure --timeout 300 -j"$(nproc)")

stage "fuzzers"
fuzz/run.sh "${FUZZ_SECONDS:-20}"

if [[ "${SANITIZE:-1}" != 0 ]]; then
    stage "sanitizer build and tests"
    scripts/sanitize.sh
fi
stage "done"
