#!/bin/sh
# Builds the web page into build-web/web/ (the data files come from the
# native build in build/), and with --serve serves it on 127.0.0.1:
#     scripts/web.sh [--serve [PORT]]
# Installs what it needs first (scripts/packages.sh web: Debian's emscripten
# and nodejs); no emscripten ports, nothing is downloaded.
set -e
cd "$(dirname "$0")/.."
sh scripts/packages.sh web
# Debian's emscripten runs its tools with node and Debian's node modules.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
jobs="${JOBS:-$(nproc)}"
cmake -S . -B build >/dev/null
cmake --build build -j"$jobs" --target odelab_data
emcmake cmake -S . -B build-web -DODELAB_NATIVE_BUILD="$(pwd)/build" >/dev/null
cmake --build build-web -j"$jobs"
echo "web page: $(pwd)/build-web/web/"
if [ "$1" = "--serve" ]; then
    port="${2:-8866}"
    echo "open http://127.0.0.1:$port/ (monochrome: http://127.0.0.1:$port/?mono); Ctrl+C ends"
    cd build-web/web
    exec python3 -m http.server "$port" --bind 127.0.0.1
fi
