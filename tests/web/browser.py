"""A real headless Chromium driven over its DevTools protocol, for the browser build's tests.

Serves a folder on 127.0.0.1 (a free port), opens pages in Chromium's software WebGL
(SwiftShader), collects the console, taps with touch events and takes screenshots.
Uses only Debian's python3 and python3-websocket.
"""

import functools
import json
import os
import re
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from web_server import handler_for  # noqa: E402  (the server ./play --web runs)


class Server:
    """The server of ./play --web (precompressed files) for one folder on a free loopback port.
    Counts the bytes of the bodies it sends (`sent`): the page's and its service worker's."""

    def __init__(self, folder):
        self.folder = folder
        self.sent = 0
        counts = self

        class Counting(handler_for(folder, quiet=True).func):
            def copyfile(self, source, dest):
                data = source.read()
                dest.write(data)
                counts.sent += len(data)

        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), functools.partial(Counting, directory=folder))
        self.httpd.daemon_threads = True
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    """One headless Chromium with one page (more with new_tab()). Keeps its profile (so IndexedDB
    outlives reloads) until close(). The page's methods are the browser's: b.open(), b.tap(), …"""

    def __init__(self, width=540, height=960, flags=(), autoplay=True, prefs=None):
        self.profile = tempfile.mkdtemp(prefix="tf-chromium-")
        if prefs:  # the profile's settings, as the player would have set them (Default/Preferences)
            os.makedirs(os.path.join(self.profile, "Default"))
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as f:
                json.dump(prefs, f)
        binary = shutil.which("chromium") or shutil.which("chromium-browser")
        if not binary:
            raise RuntimeError("chromium is not installed")
        self.proc = subprocess.Popen(
            [binary, "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
             *(["--autoplay-policy=no-user-gesture-required"] if autoplay else []),
             "--disable-background-timer-throttling",
             "--disable-renderer-backgrounding", "--disable-backgrounding-occluded-windows",
             "--window-size=%d,%d" % (width, height), "--user-data-dir=" + self.profile,
             "--remote-debugging-port=0", *flags, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        port = None
        deadline = time.time() + 30
        while time.time() < deadline and port is None:
            line = self.proc.stderr.readline()
            if not line and self.proc.poll() is not None:
                break
            m = re.search(r"DevTools listening on ws://127\.0\.0\.1:(\d+)/", line)
            if m:
                port = int(m.group(1))
        if port is None:
            self.close()
            raise RuntimeError("chromium did not open its DevTools port")
        threading.Thread(target=self._drain, daemon=True).start()
        self.port = port
        pages = json.load(urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port))
        page = next(p for p in pages if p.get("type") == "page")
        self.page = Page(page["webSocketDebuggerUrl"], width, height)
        self.tabs = [self.page]

    def __getattr__(self, name):
        page = self.__dict__.get("page")
        if page is None:
            raise AttributeError(name)
        return getattr(page, name)

    def new_tab(self):
        """Another page (tab) of the same browser and profile."""
        request = urllib.request.Request("http://127.0.0.1:%d/json/new?about:blank" % self.port, method="PUT")
        page = json.load(urllib.request.urlopen(request))
        tab = Page(page["webSocketDebuggerUrl"], self.page.width, self.page.height)
        self.tabs.append(tab)
        return tab

    def _drain(self):
        for _ in self.proc.stderr:
            pass

    def close(self):
        for tab in self.__dict__.get("tabs", []):
            tab.close()
        if self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Page:
    """One page of the browser over its DevTools connection: console, network, input, pictures."""

    def __init__(self, ws_url, width, height):
        self.ws = websocket.create_connection(ws_url, timeout=60, suppress_origin=True)
        self.next_id = 0
        self.console = []  # every console line of the page, in order
        self.faults = []  # the console's warnings and errors, the browser's own and uncaught exceptions
        self.network = []  # responses and finished loads, once the network is watched
        self.lock = threading.Lock()
        self.replies = {}
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.call("Runtime.enable")
        self.call("Page.enable")
        self.call("Log.enable")
        # A headless page never has the window's focus; the game pauses without it, as it does when
        # a player switches tabs.
        self.call("Emulation.setFocusEmulationEnabled", enabled=True)
        self.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=True)
        self.width, self.height = width, height

    def _read(self):
        while True:
            try:
                msg = json.loads(self.ws.recv())
            except Exception:
                return
            if "id" in msg:
                with self.lock:
                    self.replies[msg["id"]] = msg
            elif msg.get("method") == "Runtime.consoleAPICalled":
                args = msg["params"].get("args", [])
                text = " ".join(str(a.get("value", a.get("description", ""))) for a in args)
                with self.lock:
                    self.console.append(text)
                    if msg["params"].get("type") in ("warning", "error", "assert"):
                        self.faults.append("console.%s: %s" % (msg["params"]["type"], text))
            elif msg.get("method") in ("Network.responseReceived", "Network.loadingFinished"):
                with self.lock:
                    self.network.append(msg)
            elif msg.get("method") == "Log.entryAdded":  # the browser's own words (warnings, faults)
                entry = msg["params"]["entry"]
                if entry.get("level") in ("warning", "error"):
                    line = "browser %s: %s %s" % (entry["level"], entry.get("text", ""), entry.get("url", ""))
                    with self.lock:
                        self.console.append(line)
                        self.faults.append(line)
            elif msg.get("method") == "Runtime.exceptionThrown":
                d = msg["params"]["exceptionDetails"]
                text = d.get("exception", {}).get("description") or d.get("text", "")
                with self.lock:
                    self.console.append("Uncaught: " + text)
                    self.faults.append("Uncaught: " + text)

    def call(self, method, timeout=60, **params):
        with self.lock:
            self.next_id += 1
            mid = self.next_id
        self.ws.send(json.dumps({"id": mid, "method": method, "params": params}))
        deadline = time.time() + timeout
        while time.time() < deadline:
            with self.lock:
                if mid in self.replies:
                    reply = self.replies.pop(mid)
                    if "error" in reply:
                        raise RuntimeError("%s: %s" % (method, reply["error"]))
                    return reply.get("result", {})
            time.sleep(0.005)
        raise TimeoutError(method)

    def open(self, url):
        with self.lock:
            self.console.clear()
            self.faults.clear()
        self.call("Page.navigate", url=url)

    def evaluate(self, expression):
        r = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError("page: " + json.dumps(r["exceptionDetails"])[:400])
        return r["result"].get("value")

    def downloads(self):
        """{url: (bytes on the wire, Content-Encoding, from the service worker)} of every response
        since the network was watched (Network.enable)."""
        with self.lock:
            events = list(self.network)
        urls, out = {}, {}
        for e in events:
            p = e["params"]
            if e["method"] == "Network.responseReceived":
                r = p["response"]
                headers = {k.lower(): v for k, v in r.get("headers", {}).items()}
                urls[p["requestId"]] = (r["url"], headers.get("content-encoding", ""), r.get("fromServiceWorker", False))
            elif p["requestId"] in urls:
                url, encoding, worker = urls[p["requestId"]]
                out[url] = (int(p.get("encodedDataLength", 0)), encoding, worker)
        return out

    def clear_console(self):
        with self.lock:
            self.console.clear()
            self.faults.clear()

    def complaints(self):
        """Every warning and error since the page opened: the console's, the browser's own, and
        uncaught exceptions."""
        with self.lock:
            return list(self.faults)

    def lines(self):
        with self.lock:
            return list(self.console)

    def wait_for(self, pattern, timeout):
        """The first console line matching the regular expression, waiting up to `timeout` s."""
        rx = re.compile(pattern)
        deadline = time.time() + timeout
        seen = 0
        while time.time() < deadline:
            lines = self.lines()
            for line in lines[seen:]:
                if rx.search(line):
                    return line
            seen = len(lines)
            time.sleep(0.05)
        raise AssertionError("no console line matched %r within %d s; the console said:\n%s"
                             % (pattern, timeout, "\n".join(self.lines()[-40:])))

    def touch(self, kind, points):
        """Touch event of `kind` (touchStart, touchMove, touchEnd) with points [(id, x, y)] in CSS
        pixels from the top left: those touching after a start or a move, those lifting at an
        end (none: every finger lifts)."""
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                               for i, x, y in points])

    def tap(self, x, y):
        self.touch("touchStart", [(1, x, y)])
        time.sleep(0.15)
        self.touch("touchEnd", [])

    def resize(self, width, height):
        """The page as a phone turned or a window resized to `width` x `height` CSS pixels."""
        self.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1,
                  mobile=True)
        self.width, self.height = width, height

    def screenshot(self):
        """The page as PNG bytes."""
        import base64
        return base64.b64decode(self.call("Page.captureScreenshot", format="png")["data"])

    def close(self):
        try:
            self.ws.close()
        except Exception:
            pass


def png_colours(png, limit=64):
    """How many different colours an 8-bit RGB(A) PNG shows (counting stops at `limit`)."""
    assert png[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(png):
        length, kind = struct.unpack(">I4s", png[pos:pos + 8])
        data = png[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype = struct.unpack(">IIBB", data[:10])
            assert depth == 8 and ctype in (2, 6), "unexpected PNG format"
            channels = 3 if ctype == 2 else 4
        elif kind == b"IDAT":
            idat += data
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    prev = bytearray(stride)
    colours = set()
    for row in range(height):
        start = row * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        if row % 16 == 0:  # every 16th row is plenty to tell a picture from a flat colour
            for x in range(0, stride, channels * 4):
                colours.add(bytes(line[x:x + 3]))
            if len(colours) >= limit:
                return len(colours)
        prev = line
    return len(colours)
