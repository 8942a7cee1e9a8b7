#!/usr/bin/env bash
# Fails when a file of a game folder includes a file of a game folder above it. The folders, from
# the bottom up (README.md, "Where things are"): state, combat, flow, skills, meta, menu, versus,
# scenes.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
layers=(state combat flow skills meta menu versus scenes)
rank() {
    local i
    for i in "${!layers[@]}"; do
        [[ "${layers[$i]}" == "$1" ]] && { echo "$i"; return; }
    done
    echo -1
}
status=0
for folder in "${layers[@]}"; do
    own=$(rank "$folder")
    [[ -d "$root/game/$folder" ]] || continue
    while IFS= read -r line; do
        file="${line%%:*}"
        target=$(sed -E 's|.*#include[[:space:]]*"game/([^/"]+)/.*|\1|' <<<"$line")
        other=$(rank "$target")
        if [[ "$other" -lt 0 ]]; then
            echo "${file#"$root"/}: includes game/$target, a folder with no place in the layer order"
            status=1
        elif [[ "$other" -gt "$own" ]]; then
            echo "${file#"$root"/}: game/$folder includes game/$target, which sits above it"
            status=1
        fi
    done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' "$root/game/$folder" || true)
done
for dir in "$root"/game/*/; do
    name=$(basename "$dir")
    if [[ $(rank "$name") -lt 0 ]]; then
        echo "game/$name: a game folder with no place in the layer order (scripts/check-layers.sh)"
        status=1
    fi
done
# The libraries link the same way: game_X names only game libraries of folders below X.
joined=$(tr '\n' ' ' <"$root/game/CMakeLists.txt" | sed 's/tf_library(/\ntf_library(/g')
while IFS= read -r entry; do
    [[ "$entry" == tf_library\(* ]] || continue
    lib=$(sed -E 's/^tf_library\(game_([a-z]+).*/\1/' <<<"$entry")
    own=$(rank "$lib")
    for dep in $(grep -oE '\bgame_[a-z]+' <<<"${entry#tf_library(game_"$lib"}" || true); do
        if [[ $(rank "${dep#game_}") -ge "$own" ]]; then
            echo "game/CMakeLists.txt: game_$lib links $dep, which is not below it"
            status=1
        fi
    done
done <<<"$joined"
exit "$status"
