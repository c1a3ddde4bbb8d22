#!/bin/sh
# Installs the Debian packages odelab needs, when any of them is missing.
# Uses sudo when not run as root.
#
#   scripts/packages.sh run     building and running the program
#   scripts/packages.sh web     building the web page (and the native data files)
#   scripts/packages.sh test    all of these and the test tools, with the npm
#                               package of the browser test (tests/web)
set -e
# zlib1g-dev: the font converter (tools/) reads gzipped console fonts; the
# pictures are compressed by libdeflate.
RUN_PACKAGES="build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libdeflate-dev \
libtomlplusplus-dev"
# Debian's emscripten and node; python3 serves the page on this machine.
WEB_PACKAGES="emscripten nodejs python3"
# GoogleTest, Google Benchmark, clang (fuzzing), valgrind (memory-checked
# tours), Xvfb, xdotool and the X11 tools (window tests), the
# package checks (dpkg-dev for the dependencies, lintian,
# desktop-file-validate, man) and chromium for the page's test.
TEST_PACKAGES="libgtest-dev libgmock-dev libbenchmark-dev clang valgrind xvfb xdotool \
x11-apps dpkg-dev lintian desktop-file-utils man-db chromium"
case "${1:-}" in
run) PACKAGES="$RUN_PACKAGES" ;;
web) PACKAGES="$RUN_PACKAGES $WEB_PACKAGES" ;;
test) PACKAGES="$RUN_PACKAGES $WEB_PACKAGES $TEST_PACKAGES" ;;
*)
    echo "usage: scripts/packages.sh run|web|test" >&2
    exit 2
    ;;
esac
# A node from elsewhere brings its own npm; Debian's npm goes with Debian's node.
if [ "$1" = "test" ] && ! command -v npm >/dev/null; then
    PACKAGES="$PACKAGES npm"
fi
missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    echo "Installing:$missing"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends $missing
fi
if [ "$1" = "test" ] && [ ! -d "$(dirname "$0")/../tests/web/node_modules/playwright-core" ]; then
    # The browser test drives the system's chromium: no browser download.
    (cd "$(dirname "$0")/../tests/web" &&
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
