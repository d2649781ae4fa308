#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and UndefinedBehaviorSanitizer (leaks
# included) into build/asan (scripts/asan-build.sh, which the fuzzers share), and runs the whole
# suite there, the real-window smoke test too: a sanitizer finding ends its program with an
# error, so the test that meets it fails. ./test.sh runs this; SANITIZE=0 ./test.sh leaves it
# out. The install and package checks run in ./test.sh's own tree only: they check the package,
# which the sanitizers do not change.
# Usage: scripts/sanitize.sh [extra ctest arguments, e.g. -R Batch]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/asan-build.sh

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1
cd build/asan
ctest --output-on-failure --timeout 600 -j"$(nproc)" "$@"
