#!/bin/bash
# The window back end on a virtual X display (run under xvfb-run): the
# window opens, takes a key, shows the picture, saves it with PrintScreen in
# the start directory (not the data directory) and ends cleanly with status
# 0 when it is closed.
#   window_test.sh KIND PROGRAM DATA_DIR X11_WINDOW XDOTOOL
# KIND "probe" is the platform layer's test program, which draws the 16
# colours and prints the BIOS word of every key; "odelab" is the program.
set -u
kind=$1 program=$2 data=$3 x11=$4 xdotool=$5

# In a sanitizer build the leak check would blame the system libraries SDL
# loads for a display (D-Bus, the GL drivers), which keep memory to the end;
# the program's own memory is checked by the scripted-display tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d)
pid=
polls=
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    echo "--- program output:"; cat "$work/out.txt" 2>/dev/null
    echo "--- program errors:"; cat "$work/err.txt" 2>/dev/null
    exit 1
}

cd "$work" || exit 1
"$program" --data "$data" >out.txt 2>err.txt &
pid=$!

"$x11" wait odelab 20 || fail "the window did not appear"
window=$("$xdotool" search --name '^odelab$' | head -n 1)
[ -n "$window" ] || fail "xdotool does not see the window"
"$xdotool" windowfocus --sync "$window" || fail "cannot focus the window"
sleep 0.3

"$xdotool" key --delay 50 a Print
for _ in $(seq 50); do
    snapshot=$(ls odelab-*.png 2>/dev/null | head -n 1)
    [ -n "$snapshot" ] && break
    sleep 0.1
done
[ -n "$snapshot" ] || fail "PrintScreen saved no picture in the start directory"
[[ "$snapshot" =~ ^odelab-[0-9]{8}-[0-9]{6}\.png$ ]] || fail "snapshot name $snapshot"
ls "$data"/odelab-*.png >/dev/null 2>&1 && fail "the snapshot went to the data directory"

# The window shows what the screen holds: lit where the screen is lit.
screen_lit=$("$x11" pnglit "$snapshot") || fail "the snapshot is not a screen picture"
sleep 0.2
window_lit=$("$x11" lit odelab) || fail "cannot read the window's pixels"
if [ "$kind" = probe ]; then
    [ "$screen_lit" -gt 0 ] || fail "the probe's screen is black"
fi
if [ "$screen_lit" -gt 0 ]; then
    [ "$window_lit" -gt 0 ] || fail "the window shows nothing of a lit screen"
fi

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
if [ "$kind" = probe ]; then
    # Waiting for a key sleeps: a second of waiting costs little processor time.
    before=$(cpu_ticks)
    sleep 1
    idle=$(($(cpu_ticks) - before))
    [ "$idle" -le 20 ] || fail "waiting for a key used $idle ticks of a second"
    # A computation polling kbhit is paced (about 1000 polls a second) and
    # sees a key pressed while it runs.
    # The probe lights a pixel per poll; the window shows them as they come.
    "$xdotool" key k
    sleep 0.4
    lit1=$("$x11" lit odelab)
    sleep 0.6
    lit2=$("$x11" lit odelab)
    "$xdotool" key z
    for _ in $(seq 50); do
        grep -q '^kbhit ' out.txt && break
        sleep 0.1
    done
    polls=$(sed -n 's/^kbhit //p' out.txt)
    [ -n "$polls" ] || fail "kbhit never saw the key pressed during the computation"
    [ "$polls" -ge 300 ] && [ "$polls" -le 5000 ] || fail "$polls kbhit polls in about a second"
    [ "$lit1" -gt 0 ] && [ "$lit2" -gt "$lit1" ] \
        || fail "the window did not follow the computation ($lit1, then $lit2 lit pixels)"
fi

"$x11" close odelab || fail "cannot ask the window to close"
for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end when its window was closed"
wait "$pid"
status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status after closing the window"

if [ "$kind" = probe ]; then
    grep -qx "key 1E61" out.txt || fail "the key a did not arrive as 1E61"
fi
echo "window test ($kind) passed: snapshot $snapshot, $window_lit lit window pixels${polls:+, $polls kbhit polls in a second}"
