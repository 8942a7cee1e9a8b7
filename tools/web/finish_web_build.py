#!/usr/bin/env python3
"""Finishes the browser build after emscripten has linked it: copies the app's manifest, icons and
page loader beside index.html (with the builds' sizes, for its progress bar), takes in the build
for browsers without WebAssembly exceptions or tail calls when there is one (COMPAT_DIR, made
with -DTF_WEB_COMPAT=ON), writes the service worker with the build's content hash and file list,
and a gzip -9 copy (NAME.gz) of every file that compresses, which ./play --web and static
hosts serve with "Content-Encoding: gzip". Prints what each part weighs.

usage: finish_web_build.py WEB_SOURCE_DIR BUILD_DIR [COMPAT_DIR]  (COMPAT_DIR is used when built)"""
import gzip
import hashlib
import json
import os
import shutil
import sys

# Copied from platform/app/web as they are.
STATIC = ["manifest.webmanifest", "icon-192.png", "icon-512.png", "favicon.png"]
# What emscripten wrote; index-compat.* is the build for browsers without WebAssembly's
# exception handling or tail calls, when there is one.
LINKED = ["index.html", "index.js", "index.wasm", "index.data", "index-compat.js", "index-compat.wasm",
          "index-compat.data"]
COMPRESSED = (".png",)  # already compressed: no .gz copy


def gzip_copy(path):
    with open(path, "rb") as f:
        data = f.read()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    with open(path + ".gz.tmp", "wb") as f:
        f.write(packed)
    os.replace(path + ".gz.tmp", path + ".gz")
    return len(data), len(packed)


def same_file(a, b):
    if not os.path.isfile(a) or not os.path.isfile(b) or os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        return fa.read() == fb.read()


def take_compat(compat, build):
    """The other build's code as index-compat.*; its data only where it differs from index.data."""
    for ext in ("js", "wasm"):
        shutil.copyfile(os.path.join(compat, "index." + ext), os.path.join(build, "index-compat." + ext))
    data, mine = os.path.join(compat, "index.data"), os.path.join(build, "index-compat.data")
    if same_file(data, os.path.join(build, "index.data")):
        if os.path.exists(mine):
            os.remove(mine)
    else:
        shutil.copyfile(data, mine)


def write_loader(source, build):
    builds = {}
    for name in ("index", "index-compat"):
        wasm = os.path.join(build, name + ".wasm")
        if not os.path.isfile(wasm) or not os.path.isfile(os.path.join(build, name + ".js")):
            continue
        data = name + ".data" if os.path.isfile(os.path.join(build, name + ".data")) else "index.data"
        builds[name] = {"wasm": os.path.getsize(wasm), "data": os.path.getsize(os.path.join(build, data)),
                        "dataFile": data}
    with open(os.path.join(source, "loader.js")) as f:
        text = f.read().replace('"@BUILD_SIZES@"', json.dumps(builds))
    with open(os.path.join(build, "loader.js"), "w") as f:
        f.write(text)


def main():
    if len(sys.argv) not in (3, 4):
        print(__doc__)
        return 2
    source, build = sys.argv[1], sys.argv[2]
    if len(sys.argv) == 4 and os.path.isfile(os.path.join(sys.argv[3], "index.wasm")):
        take_compat(sys.argv[3], build)
    for name in STATIC:
        shutil.copyfile(os.path.join(source, name), os.path.join(build, name))
    write_loader(source, build)
    files = [n for n in LINKED if os.path.isfile(os.path.join(build, n))] + STATIC + ["loader.js"]
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(build, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    build_hash = digest.hexdigest()[:16]
    with open(os.path.join(source, "sw.js")) as f:
        worker = f.read().replace("@BUILD_HASH@", build_hash).replace("@BUILD_FILES@", json.dumps(files))
    with open(os.path.join(build, "sw.js"), "w") as f:
        f.write(worker)
    files.append("sw.js")
    print("browser build %s: %s" % (build_hash, os.path.abspath(build)))
    print("%-22s %10s %10s" % ("file", "bytes", "gzip -9"))
    total_raw = total_gz = 0
    for name in files:
        path = os.path.join(build, name)
        if name.endswith(COMPRESSED):
            raw = packed = os.path.getsize(path)
        else:
            raw, packed = gzip_copy(path)
        print("%-22s %10d %10d" % (name, raw, packed))
        if not name.startswith("index-compat"):
            total_raw, total_gz = total_raw + raw, total_gz + packed
    print("%-22s %10d %10d" % ("all a browser loads", total_raw, total_gz))
    return 0


if __name__ == "__main__":
    sys.exit(main())
