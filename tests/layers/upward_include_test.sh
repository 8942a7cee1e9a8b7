#!/usr/bin/env bash
# Usage: upward_include_test.sh BUILD_DIR PROBE_TARGET...
# Builds each probe target; every one must fail to compile because its upward include is not found.
set -uo pipefail
build="$1"
shift
status=0
for probe in "$@"; do
    output=$(cmake --build "$build" --target "$probe" 2>&1)
    code=$?
    if [[ $code -eq 0 ]]; then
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
