# Sourced by the test scripts that play the game in a window: `own_xvfb WORK` starts an X server
# of the script's own (the windows of tests running beside it open at the same place on a shared
# display and would take the clicks and the keyboard focus), exports DISPLAY and stops the server
# and removes WORK when the script ends. Exits 77 (skipped) without Xvfb or xdotool.
# `logged TEXT TENTHS` waits up to TENTHS tenths of a second for the game's log ($game_log) to show TEXT.
own_xvfb() {
    local work=$1
    if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
        echo "needs Xvfb and xdotool"
        exit 77
    fi
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    own_xvfb_pid=$!
    trap 'kill "$own_xvfb_pid" 2>/dev/null; rm -rf "'"$work"'"' EXIT
    for _ in $(seq 100); do
        [[ -s "$work/display" ]] && break
        sleep 0.1
    done
    [[ -s "$work/display" ]] || fail "no X server started: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(cat "$work/display")"
}

logged() {
    for _ in $(seq "$2"); do
        grep -q "$1" "$game_log" && return 0
        sleep 0.1
    done
    grep -q "$1" "$game_log"
}
