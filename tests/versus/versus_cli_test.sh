#!/usr/bin/env bash
# Versus with the real game binary, as a player would start it:
#   versus_cli_test.sh bots GAME   four bots play a match headless: two runs log the same rounds,
#                                  winners and state hashes, and the recording replays to them
#   versus_cli_test.sh keys GAME   two players on the keyboard's halves in a window, driven by X key
#                                  events (xdotool): the left player walks off the arena and the
#                                  round ends, won by the right one; a click on REPLAY shows the
#                                  round again, frame for frame, and the whole run, recorded,
#                                  replays headless to its end
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/own_xvfb.sh"
mode=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg"
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
# The log without its time stamps and without the lines that tell where files went.
plain() { sed -E 's/^\[[0-9:.]+\] //' "$1" | grep -E 'versus: |state hash: ' || true; }

case "$mode" in
bots)
    for run in 1 2; do
        "$game" --headless --versus 4 --bots 4 --rounds 1 --seed 5 --profile "$work/p$run" \
            --record "$work/run$run.replay" >"$work/run$run.log" 2>&1 || fail "run $run exited with $? ($(tail -3 "$work/run$run.log"))"
    done
    grep -q "versus: match won by seat [1-4]" "$work/run1.log" || fail "no match winner: $(tail -5 "$work/run1.log")"
    grep -q "versus: round 1 won by seat [1-4]" "$work/run1.log" || grep -q "versus: round 1 drawn" "$work/run1.log" ||
        fail "no round result"
    diff <(plain "$work/run1.log") <(plain "$work/run2.log") >"$work/diff" || fail "the runs differ: $(head -5 "$work/diff")"
    "$game" --headless --replay "$work/run1.replay" >"$work/replay.log" 2>&1 || fail "replay exited with $? ($(tail -3 "$work/replay.log"))"
    grep -q "matched its recording in all" "$work/replay.log" || fail "the replay diverged: $(grep -i diverged "$work/replay.log")"
    diff <(plain "$work/run1.log") <(plain "$work/replay.log") >"$work/diff" || fail "the replay logs otherwise: $(head -5 "$work/diff")"
    echo "$(plain "$work/run1.log" | wc -l) lines the same in both runs and the replay"
    ;;
keys)
    own_xvfb "$work"
    LSAN_OPTIONS="${LSAN_OPTIONS:-}:detect_leaks=0" \
        "$game" --versus 2 --rounds 1 --seed 2 --frames 20000 --profile "$work/profile" \
        --record "$work/keys.replay" >"$work/run.log" 2>&1 &
    pid=$!
    game_log="$work/run.log"
    logged "Scene 'versus' loaded" 600 || { kill "$pid"; fail "the versus scene never loaded: $(tail -3 "$work/run.log")"; }
    wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
    xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid"
    sleep 2 # the round's "ROUND 1" moment
    # The left player (seat 1, starting at the front right) runs to the right, off the arena.
    xdotool keydown --window "$wid" d g
    logged "versus: seat 1 is out" 300 || { xdotool keyup --window "$wid" d g; kill "$pid"; fail "seat 1 never fell: $(tail -5 "$work/run.log")"; }
    xdotool keyup --window "$wid" d g
    logged "versus: round 1 won by seat 2" 50 || { kill "$pid"; fail "no round end: $(tail -5 "$work/run.log")"; }
    logged "versus: match won by seat 2" 50 || { kill "$pid"; fail "no match end"; }
    # REPLAY, under REMATCH and LOBBY in the middle of the 540 x 960 window.
    sleep 1
    xdotool mousemove --window "$wid" 270 730
    sleep 0.2
    xdotool mousedown 1
    sleep 0.15
    xdotool mouseup 1
    logged "versus: the replay of round 1 matched the round in all" 300 ||
        { kill "$pid"; fail "the replay did not match the round: $(grep 'versus: ' "$work/run.log" | tail -3)"; }
    kill -TERM "$pid" 2>/dev/null || true # as closing the window: the recording is finished
    wait "$pid" 2>/dev/null || true
    grep -q "Replay written to" "$work/run.log" || fail "no recording: $(tail -3 "$work/run.log")"
    "$game" --headless --replay "$work/keys.replay" >"$work/replay.log" 2>&1 || fail "replay exited with $? ($(tail -3 "$work/replay.log"))"
    grep -q "matched its recording in all" "$work/replay.log" || fail "the run's replay diverged: $(grep -i diverged "$work/replay.log")"
    grep -q "versus: the replay of round 1 matched the round" "$work/replay.log" || fail "the run's replay left out the round's"
    echo "the round ended, won by the right half; its REPLAY and the run's replay matched"
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
