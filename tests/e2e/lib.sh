# shellcheck shell=bash
# What the end-to-end scripts share; sourced after `set -u`.
# $work: a scratch directory, removed at exit. $pid: a program started in the
# background, ended at exit if it still runs (asked first, then killed).
# fail MESSAGE: says FAIL with the message, shows the files named by
# shows_on_failure that exist, and ends the script with status 1.
# own_display SCREEN: a virtual X server of the script's own (below).

work=$(mktemp -d)
pid=
display_pid=
failure_files=()

# end_process PID: asks the process to end, then kills it if it still runs.
end_process() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 20); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -KILL "$1" 2>/dev/null
}

cleanup() {
    [ -n "$pid" ] && end_process "$pid"
    [ -n "$display_pid" ] && end_process "$display_pid"
    rm -rf "$work"
}
trap cleanup EXIT

# own_display SCREEN: starts a virtual X server (Xvfb, or the program in
# $XVFB) with one screen of SCREEN (WIDTHxHEIGHTxDEPTH) and points DISPLAY at
# it; it ends at exit. The server takes the first free display number itself
# and writes it once it accepts clients (-displayfd), so that scripts started
# side by side, by one test run or by several, never pick the same display or
# talk to a server that is not ready. It never resets (-noreset), so that a
# client that connects as the last one leaves is not dropped.
own_display() {
    local number=
    mkfifo "$work/display" || fail "cannot make a pipe for the display number"
    "${XVFB:-Xvfb}" -displayfd 3 -screen 0 "$1" -nolisten tcp -noreset 3>"$work/display" \
        >"$work/xvfb.txt" 2>&1 </dev/null &
    display_pid=$!
    # The pipe ends (no number) if the server fails before it is ready.
    read -r -t 20 number <"$work/display"
    if ! [[ "$number" =~ ^[0-9]+$ ]]; then
        shows_on_failure "virtual X server" "$work/xvfb.txt"
        fail "the virtual X server did not start"
    fi
    export DISPLAY=":$number"
}

# shows_on_failure LABEL FILE: fail shows FILE under "--- LABEL:".
shows_on_failure() {
    failure_files+=("$1" "$2")
}

# find_window [WHAT [PATTERN]]: waits up to ten seconds for the visible
# window of the program $pid (found with $xdotool by a title that matches
# PATTERN, "^odelab$" unless given); its id in $window. Fails, prefixed by WHAT, when the
# program ends first or no window shows.
find_window() {
    local what=${1:+$1: } pattern=${2:-^odelab\$}
    window=
    for _ in $(seq 200); do
        window=$("$xdotool" search --onlyvisible --name "$pattern" 2>/dev/null | head -n 1)
        [ -n "$window" ] && return
        kill -0 "$pid" 2>/dev/null || fail "${what}the program ended before its window appeared"
        sleep 0.05
    done
    fail "${what}the window did not appear"
}

# wait_end WHEN: waits up to ten seconds for $pid to end, its exit status
# in $status; fails with "the program did not end WHEN" if it runs on.
wait_end() {
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the program did not end $1"
    wait "$pid"
    # shellcheck disable=SC2034 # read by the scripts
    status=$?
    pid=
}

# ticks_in_a_second: the processor time (user + system, in clock ticks)
# that $pid uses in the next second.
ticks_in_a_second() {
    local before
    before=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep 1
    echo $(($(awk '{ print $14 + $15 }' "/proc/$pid/stat") - before))
}

fail() {
    echo "FAIL: $*"
    local i
    for ((i = 0; i < ${#failure_files[@]}; i += 2)); do
        [ -f "${failure_files[i + 1]}" ] || continue
        echo "--- ${failure_files[i]}:"
        cat "${failure_files[i + 1]}"
    done
    exit 1
}

# find_window_at_once [WHAT]: as find_window, but looks again after a
# hundredth of a second, so that what the script does next comes right
# after the window maps.
find_window_at_once() {
    local what=${1:+$1: }
    window=
    for _ in $(seq 1000); do
        window=$("$xdotool" search --onlyvisible --name '^odelab$' 2>/dev/null | head -n 1)
        [ -n "$window" ] && return
        kill -0 "$pid" 2>/dev/null || fail "${what}the program ended before its window appeared"
        sleep 0.01
    done
    fail "${what}the window did not appear"
}

# end_display: ends the script's X server (under a program that uses it,
# to see what the program does when its display goes); own_display may
# start another.
end_display() {
    [ -n "$display_pid" ] || return 0
    end_process "$display_pid"
    wait "$display_pid" 2>/dev/null
    display_pid=
    rm -f "$work/display"
}

# wait_output TEXT [WHAT]: waits up to ten seconds for a line of
# $work/out.txt that matches TEXT (grep's pattern); fails, prefixed by WHAT,
# when the program ends first or no such line comes.
wait_output() {
    local what=${2:+$2: }
    for _ in $(seq 200); do
        grep -q "$1" "$work/out.txt" 2>/dev/null && return
        kill -0 "$pid" 2>/dev/null || fail "${what}the program ended before it printed $1"
        sleep 0.05
    done
    fail "${what}the program did not print $1"
}

# hold_display: keeps a client of the script's X server connected until the
# server ends ($x11, the x11_window helper, waiting for a window that never
# comes; it ends when the server does). A server whose last client leaves
# resets, and drops the clients that come while it does: a script that
# starts one program after another holds its display.
hold_display() {
    "$x11" wait "no window is called so" 86400 >/dev/null 2>&1 &
}
