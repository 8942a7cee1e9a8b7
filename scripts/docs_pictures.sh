#!/usr/bin/env bash
# Copies the pictures that the tests drew in a real window (./test, or the picture, skin and skill
# tests of build/test under xvfb-run) into docs/, under the names the README and docs/ use:
#   build/test/tests/pictures/{menu,menu_locked_skin,menu_progress,win,hits,themes,punch-charge,barrel,dummy}.png
#   build/test/skins_test.png -> docs/skins.png, build/test/skills_sheet.png -> docs/skills.png
#   build/test/meta_{tasks,road,boxes}.png -> docs/meta-{tasks,road,boxes}.png
#   build/test/tests/pictures/landscape_*.png -> docs/screens/landscape/*.png (every screen on a turned phone)
# Pictures that come from the game itself are taken by hand with the release binary:
#   docs/fight.png                        ./play --frames N --screenshot FILE
#   docs/screens/*.png                    scripts/screen_pictures.sh (every shape of screen)
#   docs/playground-*.png                 ./play --scene playground --autoplay --seed 1 --frames N --screenshot FILE
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
copy() {
    if [[ -f "$1" ]]; then
        cp "$1" "$root/docs/$2"
        echo "docs/$2"
    else
        echo "missing: $1 (run the tests that draw it first)" >&2
        missing=1
    fi
}
missing=0
for name in menu menu_locked_skin menu_progress win hits themes punch-charge barrel dummy; do
    copy "$build/tests/pictures/$name.png" "$name.png"
done
copy "$build/skins_test.png" skins.png
copy "$build/skills_sheet.png" skills.png
for name in tasks road boxes; do
    copy "$build/meta_$name.png" "meta-$name.png"
done
mkdir -p "$root/docs/screens/landscape"
for name in boot menu tasks road boxes stats level_selector quit fight skill_popup rate_us reward advertisement \
    revive failed how_to_play; do
    copy "$build/tests/pictures/landscape_$name.png" "screens/landscape/$name.png"
done
exit "$missing"
