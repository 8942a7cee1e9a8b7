#!/usr/bin/env python3
"""Finishes the browser build after emscripten has linked it: copies the app's manifest, icons and
page scripts beside index.html, writes the service worker with the build's content hash and file
list, and a gzip -9 copy (NAME.gz) of every file that compresses, which ./play --web and static
hosts serve with "Content-Encoding: gzip". Prints what each part weighs.

usage: finish_web_build.py WEB_SOURCE_DIR BUILD_DIR"""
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
LINKED = ["index.html", "index.js", "index.wasm", "index.data", "index-compat.js", "index-compat.wasm"]
COMPRESSED = (".png",)  # already compressed: no .gz copy


def gzip_copy(path):
    with open(path, "rb") as f:
        data = f.read()
    packed = gzip.compress(data, compresslevel=9, mtime=0)
    with open(path + ".gz.tmp", "wb") as f:
        f.write(packed)
    os.replace(path + ".gz.tmp", path + ".gz")
    return len(data), len(packed)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    source, build = sys.argv[1], sys.argv[2]
    for name in STATIC:
        shutil.copyfile(os.path.join(source, name), os.path.join(build, name))
    files = [n for n in LINKED if os.path.isfile(os.path.join(build, n))] + STATIC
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
