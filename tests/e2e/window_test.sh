#!/bin/bash
# The window back end on a virtual X display of its own (Xvfb): the
# window opens, takes a key, shows the picture, saves it with PrintScreen and
# with F12 in the start directory (not the data directory) and ends cleanly
# with status 0 when it is closed. The probe's picture fills the largest 4:3
# box of the window at several sizes, without dropping a column.
#   window_test.sh KIND PROGRAM DATA_DIR X11_WINDOW XDOTOOL
# KIND "probe" is the platform layer's test program, which draws the 16
# colours and prints the BIOS word of every key; "odelab" is the program.
set -u
kind=$1 program=$2 data=$3 x11=$4 xdotool=$5

# In a sanitizer build the leak check would blame the system libraries SDL
# loads for a display (D-Bus, the GL drivers), which keep memory to the end;
# the program's own memory is checked by the scripted-display tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
own_display 1600x1200x24
shows_on_failure "program output" "$work/out.txt"
shows_on_failure "program errors" "$work/err.txt"
polls=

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
# F12 does the same (desktops often keep PrintScreen for themselves).
"$xdotool" key F12
for _ in $(seq 50); do
    [ "$(ls odelab-*.png 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
done
[ "$(ls odelab-*.png 2>/dev/null | wc -l)" -ge 2 ] || fail "F12 saved no picture in the start directory"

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

if [ "$kind" = probe ]; then
    # Waiting for a key sleeps: a second of waiting costs little processor time.
    idle=$(ticks_in_a_second)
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

# The picture's box at window sizes wider than 4:3, a little short of a
# whole multiple, and below one times: the largest 4:3 box, centred, and
# every one of the probe's lines one pixel wide visible on its own (16
# lines and the two sides of the border cross the middle row), on the
# 640 x 350 screen and on the 720 x 348 monochrome one.
check_boxes() {
    local size w h ew eh got
    for size in "1366 768" "1270 950" "600 450"; do
        read -r w h <<<"$size"
        "$xdotool" windowsize "$window" "$w" "$h" || fail "cannot resize the window to $w x $h"
        if [ $((w * 3)) -gt $((h * 4)) ]; then
            eh=$h ew=$((h * 4 / 3))
        else
            ew=$w eh=$((w * 3 / 4))
        fi
        want="$w $h $(((w - ew) / 2)) $(((h - eh) / 2)) $ew $eh 18"
        for _ in $(seq 30); do
            got=$("$x11" box odelab)
            [ "$got" = "$want" ] && break
            sleep 0.1
        done
        [ "$got" = "$want" ] || fail "$1 screen in a $w x $h window: size, box, runs $got, not $want"
    done
}
if [ "$kind" = probe ]; then
    "$xdotool" key v
    check_boxes "the 640 x 350"
    "$xdotool" key h v
    check_boxes "the 720 x 348"
fi

"$x11" close odelab || fail "cannot ask the window to close"
wait_end "when its window was closed"
[ "$status" -eq 0 ] || fail "exit status $status after closing the window"

if [ "$kind" = probe ]; then
    grep -qx "key 1E61" out.txt || fail "the key a did not arrive as 1E61"
fi
echo "window test ($kind) passed: snapshot $snapshot, $window_lit lit window pixels${polls:+, $polls kbhit polls in a second}"
