#!/bin/bash
# The window and the scripted display give the same picture for the same
# keys (on its own Xvfb): the program is started in a window and led by
# key presses through the title page, the main menu, the methods with their
# general information and the experiment with its direction field, the start
# point moved with Ctrl and Shift held on the cursor keys (Ctrl+Right must
# arrive as the Ctrl+Right word, Shift+Left as plain Left) and equation 10.
# At each stop the window must show exactly the picture the scripted display
# writes for the same keys, and PrintScreen must save it in the window's 4:3
# shape, scaled as the window scales it.
# On the way, with the frame log (helpers/frame_log.cpp) preloaded:
# - waiting for a key costs no processor time;
# - a run of the Runge-Kutta method, which spirals into the focus of
#   equation 10 and so runs until stopped, is shown at no more than 60
#   frames a second, and once its picture no longer changes, with no frames
#   at all;
# - every key shows on the screen without waiting for a later frame or event.
# F10 twice then ends the program with status 0.
#   window_same_picture.sh PROGRAM DATA_DIR PNG_COMPARE FRAME_LOG XDOTOOL
set -u
program=$1 data=$2 compare=$3 frame_log=$4 xdotool=$5

# As in window_test.sh: the leak check would blame the display libraries.
# The frame log is preloaded before the sanitizer's runtime.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0:verify_asan_link_order=0"

# The stops: a name and the keys that lead there from the stop before, as
# scripted-display tokens; Shift+KEY, which the scripted display lacks, is
# pressed with Shift in the window and is KEY there.
stops=(
    "title" ""
    "general-information" "Enter Enter F1"
    "direction-field" "Esc Esc Down Down Enter Enter Down Enter"
    "start-point" "Down Enter Ctrl+Right Ctrl+Right Shift+Left Up"
    "equation-10" "Enter Up Up Enter Down Down Down Down Down Down Down Down Down Enter"
)
# Frames that show the paced run has started, and the seconds after which
# its spiral has long reached the focus.
run_frames=5
settle_seconds=2
# SDL scan codes in the frame log.
sc_enter=40 sc_esc=41 sc_print=70

start_dir=$PWD
# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
own_display 1280x1024x24
shows_on_failure "program output" "$work/out.txt"
shows_on_failure "program errors" "$work/err.txt"
# Keeps the two pictures of a stop that differ, in $ODELAB_TEST_OUTPUT (the
# build tree's test-output/ under ctest) or beside the test's run.
keep() {
    local kept=${ODELAB_TEST_OUTPUT:-$start_dir}
    mkdir -p "$kept"
    cp "$work/scripted-$1.png" "$kept/window_same_picture-$1-scripted.png" 2>/dev/null
    cp "$work/window-$1.png" "$kept/window_same_picture-$1-window.png" 2>/dev/null
    cp "$work/window-$1-diff.png" "$kept/window_same_picture-$1-diff.png" 2>/dev/null
    echo "pictures kept as $kept/window_same_picture-$1-{scripted,window,diff}.png"
}
# The X key name of a scripted-display token.
x_key() {
    case $1 in
    Enter) echo Return ;;
    Esc) echo Escape ;;
    PgUp) echo Prior ;;
    PgDn) echo Next ;;
    Ctrl+*) echo "ctrl+$(x_key "${1#Ctrl+}")" ;;
    Shift+*) echo "shift+$(x_key "${1#Shift+}")" ;;
    *) echo "$1" ;;
    esac
}
cd "$work" || exit 1

# The scripted display first: the picture of every stop.
script=
for ((i = 0; i < ${#stops[@]}; i += 2)); do
    name=${stops[i]}
    script="${script:+$script }${stops[i + 1]//Shift+/}"
    "$program" --headless --keys "$script" --out "scripted-$name.png" --data "$data" \
        >scripted.txt 2>&1 || { cat scripted.txt; fail "the scripted display ended badly at $name"; }
done

ODELAB_FRAME_LOG=$work/frames.log LD_PRELOAD=$frame_log "$program" --data "$data" \
    >out.txt 2>err.txt &
pid=$!
find_window
timeout 10 "$xdotool" windowfocus --sync "$window" || fail "cannot focus the window"

saved=0
for ((i = 0; i < ${#stops[@]}; i += 2)); do
    name=${stops[i]}
    keys=()
    for token in ${stops[i + 1]}; do
        keys+=("$(x_key "$token")")
    done
    if [ ${#keys[@]} -gt 0 ]; then
        "$xdotool" key --delay 30 "${keys[@]}" || fail "xdotool could not press ${keys[*]}"
    fi
    # The window showing the picture is also the sign that every key has
    # been taken: the snapshot is then of the finished screen.
    "$compare" --window odelab "scripted-$name.png" 10 || {
        keep "$name"
        fail "the window at $name is not the scripted display's picture"
    }
    "$xdotool" key Print
    saved=$((saved + 1))
    snapshot=
    for _ in $(seq 100); do
        # The program names the file once it is written.
        snapshot=$(sed -n 's/^odelab: screen saved to //p' err.txt | sed -n "${saved}p")
        [ -n "$snapshot" ] && break
        sleep 0.05
    done
    [ -n "$snapshot" ] || fail "PrintScreen saved no picture at $name"
    mv "$snapshot" "window-$name.png" || fail "no file $snapshot"
    "$compare" --snapshot "window-$name.png" "scripted-$name.png" || {
        keep "$name"
        fail "the snapshot at $name is not the scripted display's picture"
    }
done
grep -q '^P ' frames.log || fail "the frame log saw no frame (is SDL linked statically?)"

# Waiting for a key blocks on the window's events: a second of it costs
# next to nothing (a loop polling the keyboard would take most of it).
idle=$(ticks_in_a_second)
[ "$idle" -le 3 ] || fail "waiting for a key used $idle ticks of a second"

# The Runge-Kutta method (menu item 9), its step taken with Enter. Esc
# pauses the run, a second Esc ends it. The run draws its spiral for a
# fraction of a second; from then on it redraws the same pixels, and the
# window presents no frame and costs next to nothing while it keeps running.
"$xdotool" key --delay 30 Down Down Down Down Down Down Down Down Return Return
frames_since_enter() {
    awk -v enter=$sc_enter '$1 == "K" && $3 == enter { n = 0 } $1 == "P" { ++n } END { print n + 0 }' \
        frames.log
}
for _ in $(seq 100); do
    [ "$(frames_since_enter)" -ge $run_frames ] && break
    sleep 0.05
done
shown=$(frames_since_enter)
[ "$shown" -ge $run_frames ] || fail "only $shown frames shown of a run of 5 seconds"
sleep $settle_seconds
settled=$(frames_since_enter)
run_idle=$(ticks_in_a_second)
idle_frames=$(($(frames_since_enter) - settled))
[ "$idle_frames" -le 1 ] || fail "$idle_frames frames presented in a second of a run that no longer changes"
[ "$run_idle" -le 25 ] || fail "a run that no longer changes used $run_idle ticks of a second"
"$xdotool" key --delay 100 Escape Escape

# F10 on the experiment returns to the main menu, F10 there ends.
"$xdotool" key --delay 30 F10 F10
wait_end "on F10 F10"
[ "$status" -eq 0 ] || fail "exit status $status after F10 F10"

# The frame rate of the run: from its second frame to the last before the
# Esc, at most 60 a second. The first frame answers the Enter at the run's
# first poll of the keyboard, sooner than a frame after the one before it.
# (The window presents a frame only when the picture changed, so the run
# shows in some ten frames before its spiral reaches the focus.)
rate=$(awk -v enter=$sc_enter -v esc=$sc_esc '
    { kind[NR] = $1; t[NR] = $2; code[NR] = $3 }
    $1 == "K" && $3 == enter { run = NR }
    END {
        n = 0
        for (i = run + 1; i <= NR && !(kind[i] == "K" && code[i] == esc); ++i)
            if (kind[i] == "P") { if (n++ == 1) first = t[i]; last = t[i] }
        if (n > 2) printf "%d %d\n", n - 2, last - first }' frames.log)
read -r intervals span_us <<<"$rate"
[ -n "$span_us" ] && [ "$span_us" -gt 0 ] || fail "no frames of the run in the log"
# Logging a frame may come up to a millisecond late at either end of the
# short run, and a loaded machine can bunch two frames together: one
# interval more than 60 a second allow is jitter, an uncapped window shows
# many times that.
[ $(((intervals - 1) * 1000000)) -le $((60 * (span_us + 2000))) ] \
    || fail "$intervals frame intervals in $((span_us / 1000)) ms of a paced run: over 60 a second"

# Every key but PrintScreen (and the last F10, which ends the program) shows
# on the screen as soon as the program has drawn its answer, never as late
# as the next wake of the key wait (a quarter of a second). The bound leaves
# room for a loaded machine; how fast a key shows is a figure of the window
# benchmark notes, not of this test.
latency=$(awk -v print_key=$sc_print '
    $1 == "K" && $3 != print_key && pending == "" { pending = $2 }
    $1 == "P" && pending != "" { d[++n] = $2 - pending; pending = "" }
    END {
        max = 0
        for (i = 1; i <= n; ++i) if (d[i] > max) max = d[i]
        if (n > 0) printf "%d %d\n", n, max }' frames.log)
read -r keys_shown max_us <<<"$latency"
[ -n "${max_us:-}" ] || fail "the frame log holds no key that was shown"
[ "$max_us" -le 100000 ] || fail "a key took $((max_us / 1000)) ms to show"

echo "window and scripted display agree at $((${#stops[@]} / 2)) stops;" \
    "$idle ticks in a second of waiting;" \
    "$intervals frame intervals in $((span_us / 1000)) ms of a paced run;" \
    "$idle_frames frames and $run_idle ticks in a second of a settled run;" \
    "$keys_shown keys shown, after $max_us us at most"
