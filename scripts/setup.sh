#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing, then configures
# and builds one build folder; tf_build_web builds the browser build. Sourced by ./play and ./test.
set -euo pipefail

tf_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# tf_install_missing_packages [LIST...]: the packages of scripts/packages.txt, or of the lists given.
tf_install_missing_packages() {
    local missing=()
    local pkg list
    local lists=("$@")
    [[ ${#lists[@]} -eq 0 ]] && lists=("$tf_root/scripts/packages.txt")
    for list in "${lists[@]}"; do
        while read -r pkg; do
            [[ -z "$pkg" || "$pkg" == \#* ]] && continue
            if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
                missing+=("$pkg")
            fi
        done <"$list"
    done
    [[ ${#missing[@]} -eq 0 ]] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=""
    [[ $(id -u) -ne 0 ]] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# tf_build DIR BUILD_TYPE [extra cmake args...] [--target TARGET...]
# Without --target it builds everything the folder is configured with (./test: every test);
# with it, only the targets named and what they need (./play: the game).
tf_build() {
    local dir="$1" type="$2"
    shift 2
    local configure=() targets=()
    while [[ $# -gt 0 && "$1" != "--target" ]]; do configure+=("$1"); shift; done
    [[ $# -gt 0 ]] && { shift; targets=(--target "$@"); }
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    # The release build's precompiled header (TF_PCH): ccache caches what uses it only with these.
    export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros"
    if [[ ! -f "$tf_root/$dir/build.ninja" ]]; then
        cmake -S "$tf_root" -B "$tf_root/$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "${launcher[@]}" "${configure[@]}"
    fi
    cmake --build "$tf_root/$dir" -j "${TF_JOBS:-$(nproc)}" "${targets[@]}"
}

# tf_build_web: the browser build in build/web (index.html with the game and its packed data, the
# app's files). build/web-compat is the same game for browsers without WebAssembly exceptions or
# tail calls; build/web takes its code in as index-compat.*. The libraries both need are built
# from Debian's sources once, into build/web-deps.
tf_build_web() {
    export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs" # emscripten's tools need acorn
    "$tf_root/scripts/web-deps.sh" "$tf_root/build/web-deps"
    local launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    local dir compat
    for dir in web-compat web; do
        compat=OFF
        [[ "$dir" == web-compat ]] && compat=ON
        if [[ ! -f "$tf_root/build/$dir/build.ninja" ]]; then
            emcmake cmake -S "$tf_root" -B "$tf_root/build/$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
                -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
                -DTF_WEB_COMPAT=$compat "${launcher[@]}" >/dev/null
        fi
        cmake --build "$tf_root/build/$dir" -j "${TF_JOBS:-$(nproc)}"
    done
    # (build/web's own link does this too, but not when only the other build changed.)
    /usr/bin/python3 "$tf_root/tools/web/finish_web_build.py" "$tf_root/platform/app/web" "$tf_root/build/web" \
        "$tf_root/build/web-compat" >/dev/null
}
