#!/bin/bash
# The installed program and its window module (on its own Xvfb): the build
# tree is installed into a scratch prefix; the program started from an
# unrelated directory finds its module in lib/odelab/window/ and opens the window.
# A start-up error shows its report in the window as the scripted display's
# text screen, until its key. Without the module the program says so in one
# line and ends with status 1.
#   window_installed_test.sh CMAKE BUILD_DIR X11_WINDOW PNG_COMPARE XDOTOOL
set -u
cmake=$1 build=$2 x11=$3 compare=$4 xdotool=$5

export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# shellcheck source-path=SCRIPTDIR source=lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
own_display 1280x1024x24
shows_on_failure "program output" "$work/out.txt"
shows_on_failure "program errors" "$work/err.txt"
# Starts the installed program in a window and waits for the window.
start() {
    "$program" "$@" >"$work/out.txt" 2>"$work/err.txt" &
    pid=$!
    "$x11" wait odelab 20 || fail "the installed program's window did not appear ($*)"
}

"$cmake" --install "$build" --prefix "$work/usr" >"$work/install.txt" 2>&1 \
    || { cat "$work/install.txt"; fail "cmake --install failed"; }
program=$work/usr/bin/odelab
[ -f "$work/usr/lib/odelab/window/odelab_window.so" ] || fail "no lib/odelab/window/odelab_window.so installed"
mkdir "$work/elsewhere"
cd "$work/elsewhere" || exit 1

# The title page in the window, from the installed data.
start
sleep 0.5
lit=$("$x11" lit odelab) || fail "cannot read the window's pixels"
[ "$lit" -gt 0 ] || fail "the installed program's window is black"
"$x11" close odelab || fail "cannot ask the window to close"
wait_end "on closing its window"
[ "$status" -eq 0 ] || fail "exit status $status after closing the window"

# A start-up error: the report in the window, as on the scripted display.
mkdir "$work/broken"
cp -r "$work/usr/share/odelab/." "$work/broken/"
rm "$work/broken/bgi_way.dat"
"$program" --headless --keys "" --data "$work/broken" --out "$work/report.png" >/dev/null 2>&1
[ -s "$work/report.png" ] || fail "the scripted display wrote no picture of the report"
start --data "$work/broken"
"$compare" --window odelab "$work/report.png" 10 \
    || fail "the window does not show the report's text screen"
grep -q "Error number: 4" "$work/out.txt" || fail "no report on standard output"
window=$("$xdotool" search --name '^odelab$' | head -n 1)
"$xdotool" windowfocus --sync "$window" && "$xdotool" key Return
wait_end "on the key its report waited for"

# Without its module the program cannot open a window: one line says why.
rm "$work/usr/lib/odelab/window/odelab_window.so"
"$program" --lang en >"$work/out.txt" 2>"$work/err.txt"
status=$?
[ "$status" -eq 1 ] || fail "exit status $status without the window module"
[ "$(wc -l <"$work/err.txt")" -eq 1 ] || fail "not one line about the missing module"
grep -q "window module" "$work/err.txt" || fail "the message does not name the window module"
echo "installed window opened; report shown in the window; $(cat "$work/err.txt")"
