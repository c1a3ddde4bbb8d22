#!/bin/sh
# Builds the libFuzzer targets of the data-file readers with clang and runs
# each for a bounded time, seeded with fuzz/corpus/<target> and the shipped
# data files.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS per target (default 20); TARGETs among: font markup menu pgtext
# equ graf catalogue config formula lab (default all). Environment: FUZZ_BUILD (build
# directory, default fuzz-build), FUZZ_JOBS (compile jobs, default 4).
# The inputs kept in tests/*/fuzz_regressions/<target>/ are run first. The
# growing corpus stays in FUZZ_BUILD/fuzz-corpus/<target>; crashing, leaking
# or hanging inputs go to FUZZ_BUILD/findings/<target>/ and make the script
# fail.
set -e
cd "$(dirname "$0")/.."
seconds="${1:-20}"
[ $# -gt 0 ] && shift
targets="${*:-font markup menu pgtext equ graf catalogue config formula lab}"
build="${FUZZ_BUILD:-fuzz-build}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
jobs="${FUZZ_JOBS:-4}"
root="$(pwd)"

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DODELAB_FUZZ=ON -DODELAB_TESTS=OFF \
    -DODELAB_BENCH=OFF -DODELAB_WERROR=ON >/dev/null
cmake --build "$build" -j"$jobs" --target odelab_fuzz odelab_data >/dev/null

data="$build/data"
seeds="$build/fuzz-seeds"
rm -rf "$seeds"

# Files of a two-file input are joined by the separator of fuzz/fuzz_support.h.
join_files() {
    cat "$1"
    printf '\n==file==\n'
    if [ -f "$2" ]; then cat "$2"; fi
}

shipped_seeds() {
    dir="$seeds/$1"
    mkdir -p "$dir"
    case "$1" in
    font) cp "$data"/*.fnt "$dir"/ ;;
    markup)
        # Every line of the texts and captions is a markup text.
        for f in "$data/pgtext.dat" "$data/equ_priv.dat"; do
            [ -f "$f" ] && grep -a '#' "$f" | split -l 1 -a 4 - "$dir/$(basename "$f" .dat)-"
        done ;;
    menu) [ -f "$data/menu.dat" ] && join_files "$data/menu.dat" "$data/menu_g.dat" >"$dir/menu" ;;
    pgtext) cp "$data/pgtext.dat" "$dir"/ 2>/dev/null ;;
    equ) cp "$data/equ_priv.dat" "$dir"/ 2>/dev/null ;;
    graf) cp "$data"/*.get "$dir"/ 2>/dev/null ;;
    catalogue) cp "$data/data_eq.dat" "$dir"/ 2>/dev/null ;;
    config)
        join_files "$data/bgi_way.dat" "$data/kadr.dat" >"$dir/colour"
        for v in "$data"/variants/bgi_way*.dat; do
            [ -f "$v" ] && join_files "$v" "$data/kadr.dat" >"$dir/variant-$(basename "$v")"
        done ;;
    formula) ;;
    lab) cp data/labs/*.toml "$dir"/ ;;
    *) echo "unknown fuzz target: $1" >&2; exit 2 ;;
    esac
    return 0
}

failed=""
for t in $targets; do
    # Inputs that once found a fault are run again first.
    for kept in tests/*/fuzz_regressions/"$t"; do
        [ -d "$kept" ] || continue
        if ! "$build/fuzz/${t}_fuzz" "$root/$kept"/* >"$build/regressions-$t.log" 2>&1; then
            echo "$t: a kept input faults again (see $build/regressions-$t.log)"
            failed="$failed $t"
        fi
    done
    shipped_seeds "$t"
    corpus="$build/fuzz-corpus/$t"
    findings="$build/findings/$t"
    mkdir -p "$corpus" "$findings"
    log="$build/findings/$t.log"
    printf '%-10s %3s s ... ' "$t" "$seconds"
    if "$build/fuzz/${t}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/" -print_final_stats=1 \
        "$corpus" "$seeds/$t" "$root/fuzz/corpus/$t" >"$log" 2>&1; then
        grep -E '^stat::number_of_executed_units' "$log" | sed 's/.*: */runs /' | tr -d '\n'
        echo ", corpus $(ls "$corpus" | wc -l) files"
    else
        echo "FOUND (see $log and $findings/)"
        failed="$failed $t"
    fi
done
if [ -n "$failed" ]; then
    echo "fuzzing found faults in:$failed"
    exit 1
fi
