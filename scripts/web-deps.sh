#!/usr/bin/env bash
# web-deps.sh DEST: builds the libraries of the browser build with emscripten from their Debian
# source packages (Bullet, SDL2, Dear ImGui, SQLite, GMP, zlib) and installs them into DEST/prefix.
# Each library is built once: a stamp file says it is done, and later runs skip it. Optimised,
# without debug information, since these are never stepped through in the browser.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$here/web-sources.sh"

dest="$(mkdir -p "$1" && cd "$1" && pwd)"
prefix="$dest/prefix"
jobs="${WEB_JOBS:-${TF_JOBS:-$(nproc)}}"
flags="-O2 -g0"
mkdir -p "$prefix/include" "$prefix/lib" "$dest/stamps"

done_stamp() { [[ -f "$dest/stamps/$1" ]]; }
stamp() { touch "$dest/stamps/$1"; }

build_bullet() {
    done_stamp bullet && return 0
    local b="$dest/build/bullet"
    emcmake cmake -S "$dest/src/bullet" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_CXX_FLAGS_RELEASE="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
        -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF \
        -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF \
        -DINSTALL_LIBS=ON >/dev/null
    cmake --build "$b" -j "$jobs" --target LinearMath BulletCollision BulletDynamics >/dev/null
    local lib
    for lib in LinearMath BulletCollision BulletDynamics; do
        cp "$(find "$b" -name "lib$lib.a" | head -1)" "$prefix/lib/"
    done
    mkdir -p "$prefix/include/bullet"
    (cd "$dest/src/bullet/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
    stamp bullet
}

build_sdl2() {
    done_stamp sdl2 && return 0
    local b="$dest/build/sdl2"
    emcmake cmake -S "$dest/src/libsdl2" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_C_FLAGS_RELEASE="$flags" -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON \
        -DSDL_TEST=OFF -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_AUDIO=OFF -DSDL_RENDER=OFF -DSDL_POWER=OFF \
        -DSDL_FILESYSTEM=OFF -DSDL_SENSOR=OFF -DSDL_LOCALE=OFF -DSDL_HIDAPI=OFF -DSDL_DISKAUDIO=OFF \
        -DSDL_DUMMYAUDIO=OFF -DSDL_DUMMYVIDEO=OFF -DSDL_OFFSCREEN=OFF >/dev/null
    cmake --build "$b" -j "$jobs" >/dev/null
    cmake --install "$b" >/dev/null
    stamp sdl2
}

# Dear ImGui has no build system of its own: its core and the OpenGL 3 backend (which selects
# GLES 3 under emscripten) go into one static library.
build_imgui() {
    done_stamp imgui && return 0
    local s="$dest/src/imgui" b="$dest/build/imgui"
    mkdir -p "$b" "$prefix/include/imgui/backends"
    local f objs=()
    for f in imgui imgui_draw imgui_tables imgui_widgets backends/imgui_impl_opengl3; do
        em++ $flags -std=c++17 -I"$s" -c "$s/$f.cpp" -o "$b/$(basename "$f").o" &
        objs+=("$b/$(basename "$f").o")
    done
    wait
    emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
    cp "$s"/*.h "$prefix/include/imgui/"
    cp "$s"/backends/imgui_impl_opengl3*.h "$prefix/include/imgui/backends/"
    stamp imgui
}

# SQLite's source tree makes its one-file amalgamation with a native compiler and tclsh; that
# file is then compiled for the browser. The database lives in memory with its journal, and the
# page keeps it in IndexedDB, so one connection locks it exclusively (no shared-memory index).
build_sqlite() {
    done_stamp sqlite && return 0
    local b="$dest/build/sqlite"
    mkdir -p "$b"
    (cd "$b" && "$dest/src/sqlite3/configure" --disable-tcl >/dev/null && make -j "$jobs" sqlite3.c >/dev/null)
    emcc $flags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
        -c "$b/sqlite3.c" -o "$b/sqlite3.o"
    emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
    cp "$b/sqlite3.h" "$prefix/include/"
    stamp sqlite
}

# GMP in portable C (no assembly), with its C++ classes.
build_gmp() {
    done_stamp gmp && return 0
    local b="$dest/build/gmp"
    mkdir -p "$b"
    # Debian's source leaves the manual out; its folder only needs a Makefile that does nothing.
    mkdir -p "$dest/src/gmp/doc"
    [[ -f "$dest/src/gmp/doc/Makefile.in" ]] ||
        printf 'all:\ninstall:\nclean:\ndistclean:\ncheck:\n.PHONY: all install clean distclean check\n' \
            >"$dest/src/gmp/doc/Makefile.in"
    (cd "$b" && CFLAGS="$flags" CXXFLAGS="$flags" CC_FOR_BUILD=gcc emconfigure "$dest/src/gmp/configure" \
        --host=none --disable-assembly --enable-cxx --disable-shared --enable-static --prefix="$prefix" \
        >/dev/null &&
        emmake make -j "$jobs" >/dev/null && emmake make install >/dev/null)
    stamp gmp
}

# zlib (replays are packed with it): its library sources, compiled into one static library.
build_zlib() {
    done_stamp zlib && return 0
    local s="$dest/src/zlib" b="$dest/build/zlib"
    mkdir -p "$b"
    local f objs=()
    for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
        uncompr zutil; do
        emcc $flags -DHAVE_UNISTD_H -c "$s/$f.c" -o "$b/$f.o" &
        objs+=("$b/$f.o")
    done
    wait
    emar rcs "$prefix/lib/libz.a" "${objs[@]}"
    cp "$s/zlib.h" "$s/zconf.h" "$prefix/include/"
    stamp zlib
}

export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
web_fetch_sources "$dest" bullet libsdl2 imgui sqlite3 gmp zlib
for lib in bullet sdl2 imgui sqlite gmp zlib; do
    if ! done_stamp "$lib"; then
        echo "web: building $lib for the browser"
        start=$(date +%s)
        "build_$lib"
        echo "web: $lib built in $(($(date +%s) - start)) s"
    fi
done
