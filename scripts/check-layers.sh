#!/usr/bin/env bash
# Fails when a file includes a file of a layer above its own (docs/architecture.md, "Layers"):
# - the four top-level layers: platform/ at the bottom, adapters/ and framework/ beside each other
#   on it (neither includes the other), game/ on top, and none of them includes bench/, tests/,
#   tools/ or fuzz/, which sit above every layer;
# - inside platform/, its folders in their order (a folder includes only folders of a lower rank);
# - inside game/, its folders from the bottom up: state, combat, flow, skills, meta, menu, versus,
#   scenes (and each game library links only game libraries below it).
# The build keeps the same rules with one include folder per library (cmake/TfHelpers.cmake); this
# check names the rule that an include breaks.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
status=0

# ---- top-level layers: what each may include (tests, benchmarks, tools and fuzz targets sit
# above them all: no layer includes those)
declare -A allowed=(
    [platform]="platform"
    [adapters]="platform adapters"
    [framework]="platform framework"
    [game]="platform adapters framework game"
)
for top in platform adapters framework game; do
    while IFS= read -r line; do
        file="${line%%:*}"
        target=$(sed -E 's|.*#include[[:space:]]*"([^/"]+)/.*|\1|' <<<"$line")
        if [[ " bench tests tools fuzz " == *" $target "* ]]; then
            echo "${file#"$root"/}: $top/ includes $target/, which sits above every layer"
            status=1
            continue
        fi
        [[ " platform adapters framework game " == *" $target "* ]] || continue
        if [[ " ${allowed[$top]} " != *" $target "* ]]; then
            echo "${file#"$root"/}: $top/ includes $target/, which is not below it"
            status=1
        fi
    done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[a-z]+/' "$root/$top" || true)
done

# ---- platform/: each folder's rank; a folder includes only folders of a lower rank
declare -A platform_rank=(
    [core]=0
    [scene]=1 [prefs]=1
    [physics]=2 [render]=2 [input]=2 [audio]=2 [services]=2
    [ui]=3 [replay]=3
    [tween]=4 [assets]=4
    [animation]=5
    [app]=6
)
for dir in "$root"/platform/*/; do
    folder=$(basename "$dir")
    if [[ -z "${platform_rank[$folder]:-}" ]]; then
        echo "platform/$folder: a platform folder with no place in the layer order (scripts/check-layers.sh)"
        status=1
        continue
    fi
    own=${platform_rank[$folder]}
    while IFS= read -r line; do
        file="${line%%:*}"
        target=$(sed -E 's|.*#include[[:space:]]*"platform/([^/"]+)/.*|\1|' <<<"$line")
        [[ "$target" == "$folder" ]] && continue
        other=${platform_rank[$target]:--1}
        if [[ "$other" -lt 0 ]]; then
            echo "${file#"$root"/}: includes platform/$target, a folder with no place in the layer order"
            status=1
        elif [[ "$other" -ge "$own" ]]; then
            echo "${file#"$root"/}: platform/$folder includes platform/$target, which is not below it"
            status=1
        fi
    done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"platform/' "$dir" || true)
done

# ---- game/: its folders from the bottom up
layers=(state combat flow skills meta menu versus scenes)
rank() {
    local i
    for i in "${!layers[@]}"; do
        [[ "${layers[$i]}" == "$1" ]] && { echo "$i"; return; }
    done
    echo -1
}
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
