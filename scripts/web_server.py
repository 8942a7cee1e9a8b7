#!/usr/bin/env python3
"""Serves the browser build (build/web) the way a static host should: a file's gzip -9 copy
(NAME.gz, written by the build) with "Content-Encoding: gzip" to a browser that accepts it, the
types browsers insist on (application/wasm, application/manifest+json), and "Cache-Control:
no-cache" so that a new build is seen at once (the service worker keeps the game offline), with
"304 Not Modified" to a browser asking about a file it holds already.
./play --web runs it; the browser tests use its handler.

usage: web_server.py FOLDER [PORT [ADDRESS]]"""
import email.utils
import functools
import http.server
import os
import sys

TYPES = {".wasm": "application/wasm", ".webmanifest": "application/manifest+json", ".js": "text/javascript",
         ".data": "application/octet-stream", ".html": "text/html; charset=utf-8", ".png": "image/png"}


class PrecompressedHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/"):
                return super().send_head()  # the redirect to the folder's address
        packed = path + ".gz"
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not os.path.isfile(path) and not os.path.isfile(packed):
            return super().send_head()  # 404
        use_gz = accepts and os.path.isfile(packed)
        try:
            f = open(packed if use_gz else path, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        stat = os.fstat(f.fileno())
        if self.unchanged_since(stat.st_mtime):
            # The copy the browser holds is this one (the service worker asks so for every file
            # right after the page downloaded them): no body.
            f.close()
            self.send_response(304)
            self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if use_gz:
            self.send_header("Content-Encoding", "gzip")
        if os.path.isfile(packed):
            self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f

    def unchanged_since(self, mtime):
        """The request's If-Modified-Since (without an If-None-Match) is this file's time or later."""
        since = self.headers.get("If-Modified-Since")
        if not since or "If-None-Match" in self.headers:
            return False
        try:
            when = email.utils.parsedate_to_datetime(since)
        except (TypeError, ValueError, IndexError, OverflowError):
            return False
        return when.tzinfo is not None and int(mtime) <= when.timestamp()

    def log_message(self, *args):
        if self.server_quiet:
            return
        super().log_message(*args)

    server_quiet = False


def handler_for(folder, quiet=False):
    return functools.partial(type("Handler", (PrecompressedHandler,), {"server_quiet": quiet}), directory=folder)


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    folder = sys.argv[1]
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    address = sys.argv[3] if len(sys.argv) > 3 else "127.0.0.1"
    with http.server.ThreadingHTTPServer((address, port), handler_for(folder)) as httpd:
        try:
            httpd.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
