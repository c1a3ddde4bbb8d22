#!/bin/bash
# A mouse click in the window (on its own Xvfb) does what the keys it
# stands for do, as on the web page: a click on the main menu's second item
# marks and chooses it (Down, Enter), and the keyboard goes on working.
# Each step must show exactly the scripted display's picture of those keys.
#   window_click.sh PROGRAM DATA_DIR PNG_COMPARE XDOTOOL
set -u
program=$1 data=$2 compare=$3 xdotool=$4

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
own_display 1280x1024x24
shows_on_failure "program output" "$work/out.txt"
shows_on_failure "program errors" "$work/err.txt"
cd "$work" || exit 1

# The middle of the main menu's second item on the 640 x 350 screen.
item_x=320 item_y=113
# Each step: its name and the keys that lead there from the start.
steps=("menu" "x" "clicked" "x Down Enter" "typed" "x Down Enter Esc")
for ((i = 0; i < ${#steps[@]}; i += 2)); do
    "$program" --headless --keys "${steps[i + 1]}" --out "scripted-${steps[i]}.png" \
        --data "$data" >scripted.txt 2>&1 || { cat scripted.txt; fail "the scripted display at ${steps[i]}"; }
done
shows() {
    "$compare" --window odelab "scripted-$1.png" 10 || fail "the window at $1 is not the scripted display's picture"
}

"$program" --data "$data" >out.txt 2>err.txt &
pid=$!
find_window
timeout 10 "$xdotool" windowfocus --sync "$window" || fail "cannot focus the window"

"$xdotool" key x
shows menu

# Where the item lies in the window: the picture fills the largest 4:3 box.
eval "$("$xdotool" getwindowgeometry --shell "$window")"
# shellcheck disable=SC2153 # WIDTH and HEIGHT come from xdotool
if [ $((WIDTH * 3)) -gt $((HEIGHT * 4)) ]; then
    box_h=$HEIGHT box_w=$((HEIGHT * 4 / 3))
else
    box_w=$WIDTH box_h=$((WIDTH * 3 / 4))
fi
x=$(((WIDTH - box_w) / 2 + (2 * item_x + 1) * box_w / 1280))
y=$(((HEIGHT - box_h) / 2 + (2 * item_y + 1) * box_h / 700))
"$xdotool" mousemove --window "$window" "$x" "$y" click 1 || fail "xdotool could not click"
shows clicked

"$xdotool" key Escape
shows typed

"$xdotool" key F10
wait_end "on F10"
[ "$status" -eq 0 ] || fail "exit status $status after F10"
echo "a click at ($x, $y) of a $WIDTH x $HEIGHT window chose the menu item"
