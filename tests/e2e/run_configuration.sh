#!/bin/bash
# The configuration scripts/run.sh makes: it configures on a machine without
# the test libraries (GoogleTest and Google Benchmark are hidden from CMake)
# and its build holds the program and its data, but no test and no
# benchmark.
#   run_configuration.sh SOURCE_DIR CMAKE
set -u
source=$1 cmake=$2

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shows_on_failure output "$work/log.txt"

# The options of run.sh's own cmake line.
line=$(grep -E '^cmake -S "\$root" -B "\$root/build" ' "$source/scripts/run.sh") || fail "no cmake line in run.sh"
read -r -a options <<<"$(grep -oE -- '-D[A-Za-z_]+=[^ ]+' <<<"$line" | tr '\n' ' ')"
for o in -DODELAB_TESTS=OFF -DODELAB_BENCH=OFF; do
    [[ " ${options[*]} " == *" $o "* ]] || fail "run.sh does not configure with $o: $line"
done

"$cmake" -S "$source" -B "$work/build" "${options[@]}" \
    -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
    >"$work/log.txt" 2>&1 || fail "the run configuration needs a test library"
"$cmake" --build "$work/build" --target help >"$work/targets.txt" 2>&1 || fail "no target list"
for t in odelab odelab_data; do
    grep -qE "^\.\.\. $t( |\$)" "$work/targets.txt" || fail "the run build has no target $t"
done
grep -E '^\.\.\. .*(_test|_bench)( |$)' "$work/targets.txt" >"$work/extra.txt" &&
    fail "the run build builds tests or benchmarks: $(tr '\n' ' ' <"$work/extra.txt")"
echo "run configuration: program and data, no tests or benchmarks, no test library needed"
