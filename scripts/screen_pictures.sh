#!/usr/bin/env bash
# Takes the README's pictures of the menu and a fight on four shapes of screen from the release
# binary, each in a window of its own under xvfb-run: a portrait phone and the same phone turned
# (a notched 390 x 844 screen with its safe area), a 3:4 tablet and a 16:9 desktop window.
# The debug level selector (--level-selector) is taken on the turned phone too.
#   scripts/screen_pictures.sh [BUILD_DIR]   -> docs/screens/{menu,fight}-{phone,phone-landscape,tablet,desktop}.png,
#                                               docs/screens/selector-phone-landscape.png
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
game="${1:-$root/build/release}/tumblefist"
out="$root/docs/screens"
mkdir -p "$out"
profile="$(mktemp -d)"
trap 'rm -rf "$profile"' EXIT
# name  size  safe area (top,right,bottom,left)
shapes=(
    "phone 390x844 47,0,34,0"
    "phone-landscape 844x390 0,47,21,47"
    "tablet 768x1024 0,0,0,0"
    "desktop 1280x720 0,0,0,0"
)
for shape in "${shapes[@]}"; do
    read -r name size safe <<<"$shape"
    for scene in menu fight; do
        rm -rf "$profile"/*
        extra=(--frames 3000)
        [[ $scene == fight ]] && extra=(--autoplay --level 1 --seed 2 --frames 4000)
        xvfb-run -a -s "-screen 0 ${size}x24" "$game" --screen "$size" --scale 1 --safe-area "$safe" \
            --profile "$profile" "${extra[@]}" --screenshot "$out/$scene-$name.png" >/dev/null 2>&1
        echo "docs/screens/$scene-$name.png"
    done
done
rm -rf "$profile"/*
xvfb-run -a -s "-screen 0 844x390x24" "$game" --screen 844x390 --scale 1 --safe-area 0,47,21,47 \
    --profile "$profile" --level-selector --frames 3000 --screenshot "$out/selector-phone-landscape.png" >/dev/null 2>&1
echo "docs/screens/selector-phone-landscape.png"
