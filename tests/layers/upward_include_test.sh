#!/usr/bin/env bash
# Usage: upward_include_test.sh BUILD_DIR PROBE_TARGET:EXPECTED...
# Builds each probe target. One expected to fail must fail because its upward include is not
# found; one expected to compile (an include downwards) must compile.
set -uo pipefail
build="$1"
shift
status=0
for entry in "$@"; do
    probe="${entry%%:*}"
    expected="${entry##*:}"
    output=$(cmake --build "$build" --target "$probe" 2>&1)
    code=$?
    if [[ "$expected" == compiles ]]; then
        if [[ $code -eq 0 ]]; then
            echo "$probe: its downward include compiles, as it should"
        else
            echo "$probe: an include downwards does not compile:"
            echo "$output"
            status=1
        fi
    elif [[ $code -eq 0 ]]; then
        echo "$probe compiled: an upward include was found"
        status=1
    elif ! grep -q "No such file or directory" <<<"$output"; then
        echo "$probe failed for another reason:"
        echo "$output"
        status=1
    else
        echo "$probe: the upward include is not found, as it should be"
    fi
done
exit "$status"
