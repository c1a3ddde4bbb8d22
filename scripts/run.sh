#!/bin/sh
# Builds odelab into build/ (installing the packages that building and
# running need first; no test tools) and starts it in a window, reading its
# data files from build/data/. Extra arguments go to the program, e.g.
# scripts/run.sh --pace 0, or scripts/run.sh --lang en for the English
# edition (its data files are build/data/en/).
# The program runs in the directory run.sh was started from, so that its
# screenshots land there.
set -e
root=$(cd "$(dirname "$0")/.." && pwd)
sh "$root/scripts/packages.sh" run
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DODELAB_TESTS=OFF -DODELAB_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target odelab odelab_data
exec "$root/build/odelab" --data "$root/build/data" "$@"
