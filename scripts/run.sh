#!/bin/sh
# Builds odelab into build/ (installing missing packages first) and starts it
# in a window, reading its data files from build/data/. Extra arguments go to
# the program, e.g. scripts/run.sh --pace 0
set -e
cd "$(dirname "$0")/.."
sh scripts/packages.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target odelab odelab_data
exec build/odelab --data build/data "$@"
