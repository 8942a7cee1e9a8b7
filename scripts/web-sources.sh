#!/usr/bin/env bash
# web_fetch_source DEST PACKAGE: unpacks the Debian source package PACKAGE into DEST/PACKAGE
# (once). apt runs with a scratch configuration under DEST/apt: the deb-src lines are made from
# the Debian archive lines the machine already uses, and apt's lists and cache live there too, so
# the system's apt set-up is never touched.
set -euo pipefail

web_apt_config() {
    local apt="$1/apt"
    [[ -f "$apt/state/lists/.updated" ]] && return 0
    mkdir -p "$apt/sources.list.d" "$apt/state/lists/partial" "$apt/cache/archives/partial"
    : >"$apt/sources.list"
    # One-line sources: every "deb" line of a Debian archive becomes a "deb-src" line.
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f "$f" ]] || continue
        grep -E '^deb\s' "$f" | grep -i 'debian' | sed -E 's/^deb(\s)/deb-src\1/' >>"$apt/sources.list" || true
    done
    # deb822 sources: the same stanzas with "Types: deb-src".
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f "$f" ]] || continue
        grep -qi '^URIs:.*debian' "$f" || continue
        sed -E 's/^Types:.*/Types: deb-src/' "$f" >"$apt/sources.list.d/$(basename "$f")"
    done
    web_apt update -qq
    touch "$apt/state/lists/.updated"
}

web_apt() {
    local apt="$WEB_DEPS/apt"
    apt-get -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d" \
        -o Dir::State="$apt/state" -o Dir::State::Lists="$apt/state/lists" -o Dir::Cache="$apt/cache" \
        -o Debug::NoLocking=1 -o APT::Sandbox::User=root "$@"
}

# web_fetch_sources DEST PACKAGE...: every package that is not unpacked yet, fetched side by side.
web_fetch_sources() {
    local dest="$1" pkg
    shift
    WEB_DEPS="$dest"
    web_apt_config "$dest"
    for pkg in "$@"; do
        [[ -d "$dest/src/$pkg" ]] || web_fetch_source "$dest" "$pkg" &
    done
    wait
    for pkg in "$@"; do
        [[ -d "$dest/src/$pkg" ]] || { echo "web: could not fetch the source package $pkg" >&2; return 1; }
    done
}

web_fetch_source() {
    local dest="$1" pkg="$2"
    local tmp="$dest/src/.$pkg"
    rm -rf "$tmp" && mkdir -p "$tmp"
    # The newest version first; when the archive no longer has its files (an update was
    # superseded), the release's own version.
    local release
    release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
    (cd "$tmp" && web_apt source -qq "$pkg" >/dev/null 2>&1) ||
        (cd "$tmp" && rm -rf ./* && web_apt source -qq "$pkg/$release" >/dev/null)
    local dir
    dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$dir" "$dest/src/$pkg"
    rm -rf "$tmp"
}
