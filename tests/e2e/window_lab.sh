#!/bin/bash
# Every example lab in the window (on its own Xvfb): the program started
# with --lab shows the lab's equations on the equation choice and the first
# one's experiment screen with its direction field, each exactly the picture
# the scripted display writes for the same keys.
#   window_lab.sh PROGRAM DATA_DIR PNG_COMPARE XDOTOOL
set -u
program=$1 data=$2 compare=$3 xdotool=$4

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
own_display 1280x1024x24
shows_on_failure "program output" "$work/out.txt"
shows_on_failure "program errors" "$work/err.txt"
cd "$work" || exit 1

# Each stop: its name, the scripted display's keys from the start and the X
# keys that lead there from the stop before.
stops=("choice" "x Down Down Enter" "x Down Down Return"
    "field" "x Down Down Enter Enter Down Enter" "Return Down Return")
labs=("$data"/labs/*.toml)
[ -e "${labs[0]}" ] || fail "no example labs in $data/labs"
for lab in "${labs[@]}"; do
    name=$(basename "$lab" .toml)
    for ((i = 0; i < ${#stops[@]}; i += 3)); do
        "$program" --headless --lab "$lab" --keys "${stops[i + 1]}" \
            --out "scripted-$name-${stops[i]}.png" --data "$data" >scripted.txt 2>&1 ||
            { cat scripted.txt; fail "the scripted display at $name ${stops[i]}"; }
    done
    "$program" --pace 0 --lab "$lab" --data "$data" >out.txt 2>err.txt &
    pid=$!
    # The lab's title names it in the window's title: the Russian one
    # (LC_ALL=C), alone or in a table of languages.
    title="$(sed -n -e 's/^title = "\(.*\)"$/\1/p' \
        -e 's/^title = {.*ru = "\([^"]*\)".*}$/\1/p' "$lab") - odelab"
    find_window "$name" " - odelab\$"
    timeout 10 "$xdotool" windowfocus --sync "$window" || fail "$name: cannot focus the window"
    for ((i = 0; i < ${#stops[@]}; i += 3)); do
        # shellcheck disable=SC2086 # the X keys are words
        "$xdotool" key --delay 50 ${stops[i + 2]}
        "$compare" --window "$title" "scripted-$name-${stops[i]}.png" 10 ||
            fail "the window at $name ${stops[i]} is not the scripted display's picture"
    done
    "$xdotool" key --delay 50 F10 F10
    wait_end "on F10 ($name)"
    [ "$status" -eq 0 ] || fail "$name: exit status $status after F10"
done
echo "window lab test passed: ${#labs[@]} labs"
