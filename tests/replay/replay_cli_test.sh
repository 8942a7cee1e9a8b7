#!/usr/bin/env bash
# Records runs of the real game binary and plays them back, as a player or a bug report would:
#   replay_cli_test.sh bot GAME       a bot fight recorded headless replays to the same hashes
#   replay_cli_test.sh window GAME    a run played through X input in a window (real frame times),
#                                     on an X server of its own with a notch's safe area, part of it
#                                     full screen, replays headless (without --safe-area) to the same
#                                     hashes and the same screen and UI at the end
#   replay_cli_test.sh badfiles GAME  truncated, damaged, foreign and missing files: one line, exit 2
# Every run keeps its saves in a scratch folder; the player's own store is checked to stay as it was.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/own_xvfb.sh"
mode=$1
game=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_DATA_HOME="$work/xdg" # the "player's own" store of these runs
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
hashes() { grep -o 'state hash: [0-9a-f]*' "$1" || true; }
store_sum() { sha256sum "$XDG_DATA_HOME/tumblefist/prefs.sqlite3" 2>/dev/null || echo "no store"; }

# Plays $1 back headless (with the options after $2) and checks that it prints the hash lines of
# the recording log $2.
check_replay() {
    local replay=$1 recorded=$2
    shift 2
    local before
    before=$(store_sum)
    "$game" --headless --replay "$replay" "$@" >"$work/replay.log" 2>&1 || fail "replay exited with $? ($(tail -3 "$work/replay.log"))"
    [[ "$(store_sum)" == "$before" ]] || fail "the replay touched the player's store"
    local want got
    want=$(hashes "$recorded")
    got=$(hashes "$work/replay.log")
    [[ -n "$want" ]] || fail "the recording printed no state hash"
    [[ "$want" == "$got" ]] || fail "hashes differ: recorded [$want] replayed [$got]"
    grep -q "matched its recording in all" "$work/replay.log" || fail "no match line"
    echo "$(echo "$want" | wc -l) hash lines match"
}

case "$mode" in
bot)
    # The player has saves of their own already: the replay must leave them alone.
    "$game" --headless --frames 30 >/dev/null 2>&1
    "$game" --headless --autoplay --frames 1500 --seed 4 --record "$work/bot.replay" >"$work/record.log" 2>&1
    [[ $(hashes "$work/record.log" | wc -l) -ge 2 ]] || fail "expected a level end and the exit to be hashed"
    check_replay "$work/bot.replay" "$work/record.log"
    ;;
window)
    own_xvfb "$work"
    # Leak checks stay with the headless runs: in a window, Mesa's driver keeps allocations that the
    # sanitizer cannot even name the library of.
    LSAN_OPTIONS="${LSAN_OPTIONS:-}:detect_leaks=0" \
        "$game" --frames 3000 --profile "$work/profile" --safe-area 24,0,0,0 --ui-dump "$work/record-ui.json" \
        --record "$work/window.replay" >"$work/record.log" 2>&1 &
    pid=$!
    game_log="$work/record.log"
    logged "Scene 'SampleScene' loaded" 300 || { kill "$pid"; fail "the game scene never loaded"; }
    wid=$(xdotool search --sync --onlyvisible --pid "$pid" | head -1)
    # Play through real X events. The tap that starts the fight waits until the game has taken the
    # click on Play: under load one frame can outlast any fixed pause, and clicks that reach the
    # game within one frame act as one.
    xdotool mousemove --window "$wid" 270 880 click 1
    logged '"event":"level_start"' 600 || { kill "$pid"; fail "the click on Play did not start a level"; }
    # Tap, walk, punch and drag the stick.
    xdotool mousemove --window "$wid" 270 500 click 1
    xdotool keydown d sleep 0.5 keyup d keydown w sleep 0.3 keyup w key j sleep 0.2 key space
    xdotool mousemove --window "$wid" 200 800 mousedown 1 mousemove --window "$wid" 240 760 sleep 0.3 \
        mousemove --window "$wid" 280 720 sleep 0.3 mouseup 1
    # Full screen on this 5:4 display: the game's 9:16 screen between bars. A click on a bar and a
    # drag of the stick where it is drawn now are recorded in the screen's own pixels, so the
    # replay (headless, 540 x 960) plays them the same.
    xdotool key --window "$wid" F11
    # The window grows when the game has taken the key, which under load is frames later.
    for _ in $(seq 100); do
        xdotool getwindowgeometry "$wid" | grep -q "Geometry: 1280x1024" && break
        sleep 0.1
    done
    xdotool getwindowgeometry "$wid" | grep -q "Geometry: 1280x1024" ||
        fail "F11 did not fill the display: $(xdotool getwindowgeometry "$wid")"
    xdotool mousemove --window "$wid" 60 500 click 1
    xdotool mousemove --window "$wid" 565 853 mousedown 1 mousemove --window "$wid" 610 810 sleep 0.3 mouseup 1
    sleep 0.5
    kill -TERM "$pid" # the window system's "quit": a clean exit that closes the replay
    wait "$pid" || fail "the recorded run exited with $?: $(tail -5 "$work/record.log")"
    check_replay "$work/window.replay" "$work/record.log" --ui-dump "$work/replay-ui.json"
    # The replay put back the notch and every resize: the same screen, safe area and UI at the end.
    cmp -s "$work/record-ui.json" "$work/replay-ui.json" ||
        fail "the UI at the end differs: $(diff "$work/record-ui.json" "$work/replay-ui.json" | head -8)"
    safe=$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["safeArea"])' "$work/replay-ui.json")
    [[ "$safe" == "{'bottom': 0.0, 'left': 0.0, 'right': 0.0, 'top': 24.0}" ]] ||
        fail "the replay's safe area is not the recorded one: $safe"
    events=$(grep -o '[0-9]* device events' "$work/replay.log" | awk '{print $1}')
    [[ "$events" -gt 10 ]] || fail "only ${events:-no} device events were recorded"
    echo "$events device events"
    ;;
badfiles)
    "$game" --headless --frames 30 >/dev/null 2>&1 # the player's own store
    "$game" --headless --autoplay --frames 300 --seed 1 --record "$work/good.replay" >/dev/null 2>&1
    size=$(stat -c %s "$work/good.replay")
    head -c $((size / 2)) "$work/good.replay" >"$work/truncated.replay"
    cp "$work/good.replay" "$work/damaged.replay"
    printf '\x5a' | dd of="$work/damaged.replay" bs=1 seek=$((size - 40)) conv=notrunc status=none
    cp "$work/good.replay" "$work/version.replay"
    printf '\x07' | dd of="$work/version.replay" bs=1 seek=8 conv=notrunc status=none
    echo "not a replay at all" >"$work/text.replay"
    before=$(store_sum)
    while IFS='|' read -r file expected; do
        set +e
        "$game" --headless --replay "$work/$file" >"$work/out.log" 2>"$work/err.log"
        code=$?
        set -e
        [[ $code -eq 2 ]] || fail "$file: exit code $code, expected 2"
        [[ $(wc -l <"$work/err.log") -eq 1 ]] || fail "$file: expected one line, got: $(cat "$work/err.log")"
        grep -qF "replay $work/$file $expected" "$work/err.log" || fail "$file: $(cat "$work/err.log")"
        [[ "$(store_sum)" == "$before" ]] || fail "$file: the player's store changed"
        echo "$file: $(cat "$work/err.log")"
    done <<LIST
truncated.replay|is truncated (it ends inside chunk
damaged.replay|is damaged (chunk
version.replay|has format version 7; this game reads versions 1 to 2
text.replay|is damaged (it is not a replay file)
missing.replay|cannot be read (No such file or directory)
LIST
    ;;
*)
    fail "unknown mode $mode"
    ;;
esac
