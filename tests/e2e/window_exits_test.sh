#!/bin/bash
# How the window ends, on an Xvfb of its own: each case starts a program,
# brings it to a state, does one thing to its window or its display and
# expects an exit status and what standard error holds afterwards. A case
# runs several times in a row: most of them are a race between the program
# and the X server.
#   window_exits_test.sh PROGRAM PROBE DATA_DIR X11_WINDOW XDOTOOL
# PROBE is the platform layer's test program: its key k starts a
# computation that polls kbhit, d a delay of a minute.
#   - the start-up error screen of a bad data file, then a key: status 1,
#     the line naming the file;
#   - the window destroyed from outside (xdotool windowclose) or closed (as
#     a window manager's close button does), also the moment it maps and
#     during a computation: status 0 and nothing on standard error;
#   - the program's X client killed (xdotool windowkill: at a key wait, as
#     the window maps, in a computation, in a delay) or its X server ended
#     (at a key wait, in a computation): the program ends, with status 1 and
#     one line on standard error.
set -u
program=$1 probe=$2 data=$3 x11=$4 xdotool=$5

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
shows_on_failure "program output" "$work/out.txt"
shows_on_failure "program errors" "$work/err.txt"
shows_on_failure "virtual X server" "$work/xvfb.txt"
cd "$work" || exit 1
cp -r "$data" good
cp -r "$data" bad
printf 'garbage' >bad/bgi_way.dat

lost="connection to the X display .* is lost"
# name|program (odelab or probe)|data directory|state|what is done|runs|
# status|a part of standard error (empty: none, else exactly one line)
# state: "wait" a second after the window maps (the program's key wait),
# "mapped" the moment the window maps, a probe key: what the key starts.
# what is done: "key" the key a; "windowclose" the window destroyed;
# "close" the window asked to close; "windowkill" the program's X client
# killed; "server" the X server ended.
cases=(
    "error screen|odelab|bad|wait|key|1|1|bgi_way.dat"
    "window destroyed|odelab|good|wait|windowclose|1|0|"
    "destroyed as it maps|odelab|good|mapped|windowclose|10|0|"
    "closed as it maps|odelab|good|mapped|close|10|0|"
    "destroyed in a computation|probe|good|k|windowclose|3|0|"
    "client killed|odelab|good|wait|windowkill|10|1|$lost"
    "client killed as it maps|odelab|good|mapped|windowkill|3|1|$lost"
    "client killed in a computation|probe|good|k|windowkill|3|1|$lost"
    "client killed in a delay|probe|good|d|windowkill|3|1|$lost"
    "server ended|odelab|good|wait|server|10|1|$lost"
    "server ended in a computation|probe|good|k|server|3|1|$lost"
)
runs_done=0
for c in "${cases[@]}"; do
    IFS='|' read -r name which dir state action runs want_status want_err <<<"$c"
    run_program=$program
    [ "$which" = probe ] && run_program=$probe
    for ((run = 1; run <= runs; ++run)); do
        what="$name, run $run"
        # An ended server does not come back: each run after one has its own.
        if [ -z "$display_pid" ]; then
            own_display 1280x1024x24
            hold_display
        fi
        "$run_program" --data "$dir" >out.txt 2>err.txt &
        pid=$!
        case $state in
        mapped) find_window_at_once "$what" ;;
        wait)
            find_window "$what"
            # The program settles into its key wait (a loaded machine takes
            # longer).
            sleep 1
            ;;
        *)
            find_window "$what"
            "$xdotool" windowfocus --sync "$window" || fail "$what: cannot focus the window"
            "$xdotool" key "$state"
            # The probe prints the key's BIOS word, then runs what it starts.
            wait_output "$(printf '^key ..%02X$' "'$state")" "$what"
            ;;
        esac
        case $action in
        key) "$xdotool" windowfocus --sync "$window" && "$xdotool" key a ;;
        close) "$x11" close odelab || fail "$what: the window to close is not there" ;;
        server) end_display ;;
        *) "$xdotool" "$action" "$window" ;;
        esac
        wait_end "after $action ($what)"
        [ "$status" -eq "$want_status" ] || fail "$what: exit status $status, not $want_status"
        if [ -z "$want_err" ]; then
            [ -s err.txt ] && fail "$what: standard error is not empty"
        else
            grep -q "$want_err" err.txt || fail "$what: standard error does not say $want_err"
            [ "$(wc -l <err.txt)" -eq 1 ] || fail "$what: not one line on standard error"
        fi
        runs_done=$((runs_done + 1))
    done
done
echo "window exits test passed: ${#cases[@]} cases, $runs_done runs"
