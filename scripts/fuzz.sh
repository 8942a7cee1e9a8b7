#!/usr/bin/env bash
# Builds the decoder fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) into
# build/fuzz and runs each for a bounded time, starting from the seeds in fuzz/corpus.
# Fails when a target finds a crash, a hang or a broken property; the input is kept in
# build/fuzz/artifacts. TF_FUZZ_SECONDS sets the time per target (default 2).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build/fuzz"
seconds="${TF_FUZZ_SECONDS:-2}"
# libFuzzer reads 0 as "no limit", so only positive whole seconds are accepted.
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "TF_FUZZ_SECONDS must be a positive whole number" >&2; exit 2; }

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [[ ! -f "$build/build.ninja" ]]; then
    cmake -S "$root/fuzz" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" >/dev/null
fi
cmake --build "$build" -j "${TF_JOBS:-$(nproc)}"

mkdir -p "$build/artifacts"
status=0
for seeds in "$root"/fuzz/corpus/*/; do
    target="$(basename "$seeds")"
    work="$build/corpus/$target"
    mkdir -p "$work"
    if "$build/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" "$work" "$seeds" >"$build/$target.log" 2>&1; then
        echo "fuzz $target: ok ($(grep -o 'stat::number_of_executed_units: [0-9]*' "$build/$target.log" | awk '{print $2}') runs)"
    else
        echo "fuzz $target: FAILED (see $build/$target.log)"
        tail -n 30 "$build/$target.log"
        status=1
    fi
done
exit "$status"
