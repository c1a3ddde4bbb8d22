#!/bin/sh
# Builds odelab and runs every test, in four parts:
#   web         the web page in build-web/ (scripts/web.sh, emscripten);
#   native      build/ as RelWithDebInfo (the project's default build type:
#               optimised, with debugging information), warnings as errors,
#               and its whole ctest, the page's browser tests (label "web")
#               with it when the web part built the page;
#   sanitizers  build-sanitize/ as Debug with AddressSanitizer and
#               UndefinedBehaviorSanitizer, and its whole ctest;
#   fuzzers     each data-file reader's fuzzer for a short, bounded time
#               (scripts/fuzz.sh, clang and libFuzzer).
# A part stops at its first failing command; a failed part does not stop the
# ones after it. At the end a line names each failed part, and the status is 1
# when any failed. Installs the test tools first (scripts/packages.sh test).
# JOBS sets the parallel jobs of the builds and the tests (default: nproc).
set -e
cd "$(dirname "$0")/.."
sh scripts/packages.sh test
jobs="${JOBS:-$(nproc)}"
web_dir="$(pwd)/build-web/web"
set +e
failed=""

# part NAME COMMAND...: runs the command in a shell of its own that stops at
# the first failing command, and notes NAME when it fails. (A part must not
# be called as a condition: `set -e` does not hold in one.)
part() {
    name=$1
    shift
    echo "=== $name"
    (
        set -e
        "$@"
    )
    status=$?
    if [ "$status" -ne 0 ]; then
        echo "=== $name FAILED (status $status)"
        failed="$failed $name"
    fi
}

# build/ is configured with every choice given, so that what a tree was
# configured with before does not change what is tested. WEB is the page to
# test in Chromium, or empty for none.
configure_native() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DODELAB_WERROR=ON -DODELAB_TESTS=ON \
        -DODELAB_BENCH=ON -DODELAB_SANITIZE=OFF -DODELAB_WEB_DIR="$1" >/dev/null
}

web() {
    # The page takes its data files from build/.
    configure_native ""
    JOBS="$jobs" sh scripts/web.sh
}

native() {
    case " $failed " in
    *" web "*)
        echo "no web page built: its browser tests are left out"
        configure_native ""
        ;;
    *) configure_native "$web_dir" ;;
    esac
    cmake --build build -j"$jobs"
    cd build
    ctest --output-on-failure -j"$jobs"
}

sanitizers() {
    cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DODELAB_WERROR=ON -DODELAB_SANITIZE=ON \
        -DODELAB_TESTS=ON -DODELAB_BENCH=OFF >/dev/null
    cmake --build build-sanitize -j"$jobs"
    cd build-sanitize
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs"
}

fuzzers() {
    FUZZ_JOBS="$jobs" sh scripts/fuzz.sh 10
}

part web web
part native native
part sanitizers sanitizers
part fuzzers fuzzers

if [ -n "$failed" ]; then
    echo "=== failed:$failed"
    exit 1
fi
echo "=== all parts passed: web, native (RelWithDebInfo), sanitizers (Debug), fuzzers"
