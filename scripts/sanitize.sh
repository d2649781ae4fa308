#!/usr/bin/env bash
# Builds the program and every test with AddressSanitizer and UndefinedBehaviorSanitizer (leaks
# included) into build/asan, and runs the whole suite there, the real-window smoke test and the
# install and package checks too: a sanitizer finding ends its program with an error, so the test
# that meets it fails. ./test.sh runs this; SANITIZE=0 ./test.sh leaves it out.
# Usage: scripts/sanitize.sh [extra ctest arguments, e.g. -R Batch]
set -euo pipefail
cd "$(dirname "$0")/.."

# clang, as the fuzzers use: it builds the sanitized tree faster than g++, and its warnings
# differ from those of the g++ build. -O1 keeps the tests fast enough and the reports readable;
# the benchmarks measure nothing sanitized, so they are not built.
cmake -S . -B build/asan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_FLAGS="-O1 -g1" \
    -DINKAN_WERROR=ON -DINKAN_SANITIZE=ON -DINKAN_BUILD_BENCH=OFF -DINKAN_SMOKE_TEST=ON
cmake --build build/asan

export ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1
cd build/asan
ctest --output-on-failure --timeout 600 -j"$(nproc)" "$@"
