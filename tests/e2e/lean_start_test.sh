#!/bin/bash
# The program starts lean: it does not link SDL, and the scripted display,
# the lab-record commands, --help and --version load no window, display or
# sound library (the window module alone does, when a window opens).
#   lean_start_test.sh PROGRAM DATA_DIR
set -u
program=$1 data=$2

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
window_libs='libSDL|libX11|libxcb|libwayland|libpulse|libasound|libGL|libEGL|libdbus'

ldd "$program" >"$work/ldd.txt" 2>&1 || fail "ldd cannot read $program"
grep -E "$window_libs" "$work/ldd.txt" && fail "the program links window libraries"

runs=(
    "--headless --keys Enter --data $data --out $work/screen.png"
    "--help"
    "--version"
    "table --equation 4 --steps 5 --csv $work/table.csv --png $work/table.png"
    "order --equation 13 --to 0.5 --halvings 2"
)
for args in "${runs[@]}"; do
    # shellcheck disable=SC2086 # the arguments are split on purpose
    LD_DEBUG=libs "$program" $args >"$work/out.txt" 2>"$work/libs.txt" \
        || fail "odelab $args failed: $(cat "$work/out.txt")"
    grep -q "calling init" "$work/libs.txt" || fail "LD_DEBUG=libs showed no libraries"
    loaded=$(grep -E "calling init: .*($window_libs)" "$work/libs.txt")
    [ -z "$loaded" ] || fail "odelab $args loads window libraries: $loaded"
done
[ -s "$work/screen.png" ] || fail "the scripted display wrote no picture"
[ -s "$work/table.png" ] || fail "odelab table wrote no picture"
echo "no window library linked or loaded"
