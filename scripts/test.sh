#!/bin/sh
# Builds odelab and runs every test: once with warnings as errors, once with
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers briefly.
# Installs the test tools first (scripts/packages.sh test).
set -e
cd "$(dirname "$0")/.."
sh scripts/packages.sh test
jobs="$(nproc)"
cmake -S . -B build -DODELAB_WERROR=ON -DODELAB_TESTS=ON -DODELAB_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
# The web page, tested in Chromium with the rest (label "web").
JOBS="$jobs" sh scripts/web.sh
cmake -S . -B build -DODELAB_WEB_DIR="$(pwd)/build-web/web" >/dev/null
(cd build && ctest --output-on-failure -j"$jobs")
cmake -S . -B build-sanitize -DODELAB_WERROR=ON -DODELAB_SANITIZE=ON -DODELAB_TESTS=ON -DODELAB_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --output-on-failure -j"$jobs")
# Each data-file reader's fuzzer for a short, bounded time (clang, libFuzzer).
FUZZ_JOBS="$jobs" sh scripts/fuzz.sh 10
