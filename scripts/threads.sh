#!/usr/bin/env bash
# Builds the list's worker pipeline and the program with ThreadSanitizer (clang, into
# build/tsan) and runs the pipeline's tests and a 1,000-name list from the command line in
# PNG, SVG and PDF at print size, on every core. A race the sanitizer reports ends the run with
# an error. Not part of ./test.sh: run it after changing what the workers share.
#   scripts/threads.sh
# The libraries of the system are not built with the sanitizer, so what they synchronise by
# their own means stays unseen; scripts/threads.supp names the one such place the runs reach.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh
cmake -S . -B build/tsan -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= \
    -DCMAKE_CXX_FLAGS="-O1 -g1 -fsanitize=thread" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DINKAN_WERROR=ON -DINKAN_BUILD_BENCH=OFF
cmake --build build/tsan --target test_batch_names inkan

export TSAN_OPTIONS="halt_on_error=1 exitcode=66 suppressions=$PWD/scripts/threads.supp"
export QT_QPA_PLATFORM=offscreen
build/tsan/tests/batch/test_batch_names --gtest_filter='SealPipeline*'

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 1,000 distinct names of two characters (cut by characters, so in a UTF-8 locale).
export LC_ALL=C.UTF-8
chars=佐藤鈴木高橋田中伊渡辺山本村小林加吉口松井上清水崎森池石川下島前岡長谷
for ((i = 0; i < 1000; ++i)); do
    echo "${chars:i / ${#chars} % ${#chars}:1}${chars:i % ${#chars}:1}"
done >"$work/names.txt"
for format in png svg pdf; do
    build/tsan/app/inkan --list "$work/names.txt" -f "$format" --size 12 -o "$work/$format" \
        >/dev/null
    echo "$format: $(find "$work/$format" -type f | wc -l) files, no race reported"
done
