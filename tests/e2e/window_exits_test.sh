#!/bin/bash
# How the window ends, on its own Xvfb: each case starts the program, does
# one thing to its window and expects an exit status and what standard
# error holds afterwards.
#   window_exits_test.sh PROGRAM DATA_DIR XDOTOOL
#   - the start-up error screen of a bad data file, then a key: status 1,
#     the line naming the file;
#   - the window destroyed from outside (xdotool windowclose): status 0 and
#     nothing on standard error, as when it is closed.
set -u
program=$1 data=$2 xdotool=$3

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
own_display 1280x1024x24
shows_on_failure "program errors" "$work/err.txt"
cd "$work" || exit 1
cp -r "$data" good
cp -r "$data" bad
printf 'garbage' >bad/bgi_way.dat

# name|data directory|what is done (key: the key a)|status|a part of standard
# error (empty: none)
cases=(
    "error screen|bad|key|1|bgi_way.dat"
    "window destroyed|good|windowclose|0|"
)
for c in "${cases[@]}"; do
    IFS='|' read -r name dir action want_status want_err <<<"$c"
    "$program" --data "$dir" >out.txt 2>err.txt &
    pid=$!
    find_window "$name"
    # The program settles into its key wait (a loaded machine takes longer).
    sleep 1
    if [ "$action" = windowclose ]; then
        "$xdotool" windowclose "$window"
    else
        "$xdotool" windowfocus --sync "$window" && "$xdotool" key a
    fi
    wait_end "after $action ($name)"
    [ "$status" -eq "$want_status" ] || fail "$name: exit status $status, not $want_status"
    if [ -z "$want_err" ]; then
        [ -s err.txt ] && fail "$name: standard error is not empty"
    else
        grep -q "$want_err" err.txt || fail "$name: standard error does not name $want_err"
        [ "$(wc -l <err.txt)" -eq 1 ] || fail "$name: more than one line on standard error"
    fi
done
echo "window exits test passed: ${#cases[@]} cases"
