#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays 300 headless frames with the installed
# binary, started from another folder, while the checkout's content/ and the build's generated
# sounds are hidden under empty folders (a private mount namespace): the run must end "Clean quit"
# and must not miss a file, so the installed tree carries everything the game reads.
# Usage: install_test.sh BUILD_DIR CONTENT_DIR GENERATED_DIR
set -euo pipefail
build="$1" content="$2" generated="$3"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/tumblefist-install-XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/prefix" "$scratch/elsewhere" "$scratch/empty" "$scratch/profile"
cmake --install "$build" --prefix "$scratch/prefix" >/dev/null
for f in bin/tumblefist share/tumblefist/content/tuning.json share/tumblefist/sounds/S_Click.ogg; do
    [[ -e "$scratch/prefix/$f" ]] || { echo "not installed: $f"; exit 1; }
done

# A private mount namespace (as root, or mapped to root in a user namespace) to hide the folders in.
if unshare -m true 2>/dev/null; then
    ns=(unshare -m)
elif unshare -rm true 2>/dev/null; then
    ns=(unshare -rm)
else
    echo "no mount namespace available to hide the checkout in"
    exit 77
fi
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0"
set +e
"${ns[@]}" bash -c '
    set -e
    mount --make-rprivate / 2>/dev/null || true
    mount --bind "$1" "$2"
    mount --bind "$1" "$3"
    [[ -z "$(ls -A "$2")" ]] || { echo "the checkout content is not hidden"; exit 1; }
    cd "$4"
    exec "$5/bin/tumblefist" --headless --frames 300 --profile "$6"
' hide "$scratch/empty" "$content" "$generated" "$scratch/elsewhere" "$scratch/prefix" "$scratch/profile" \
    >"$scratch/log" 2>&1
code=$?
set -e
cat "$scratch/log"
[[ $code -eq 0 ]] || { echo "the installed game exited with $code"; exit 1; }
grep -q "Clean quit" "$scratch/log" || { echo "the installed game did not end with a clean quit"; exit 1; }
if grep -qiE "could not be loaded|content error|no such file" "$scratch/log"; then
    echo "the installed game missed a file"
    exit 1
fi
echo "installed game ran from $scratch/prefix with the checkout hidden"
