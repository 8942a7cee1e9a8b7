#!/usr/bin/python3
"""The browser build in a real headless Chromium. One case per run (CTest runs each as a test):

  boot        the page boots to the menu: a picture, not one flat colour, and the menu's labels
  play        a tap on PLAY starts level 1
  autoplay    ?autoplay=1&seed=3 wins level 1 (and logs the fight's frame times)
  reload      an upgrade is still there after the page is reloaded (saves in IndexedDB)
  multitouch  one finger on the joystick and another on PUNCH act at once
  tall        on a tall phone the game fills the page; turned, it lays itself out again in landscape,
              and a tap on PLAY starts level 1
  size        everything the page downloads up to the menu is at most 3 MB, gzip'd on the wire, and
              so is the whole first visit with the service worker's offline copy
  tabs        one game per browser: a second tab offers to play here, taking over stops the first
              tab, and every value either tab stored is kept
  compat      a browser without WebAssembly's legacy exception opcodes gets the other build, which
              reaches the menu and starts level 1
  nocompile   a module the browser cannot compile gives a message saying what to do
  versus      on a landscape tablet two players take seats by touch and one with a gamepad (the
              browser's Gamepad API); each touch player gets controls in their corner, every
              player moves their own fighter, and the round plays to its end
  stoppers    no WebGL 2, storage refused, out of memory at the start and while playing: each gives
              its message in the player's language (English, Russian) saying what to do
  bench       ?bench=fight times the heaviest fight in place of the game, and shows the result
  slow        (a measurement, not a test) the time to the menu over an emulated phone network
  install     the page can be installed (manifest, icons, service worker: Chromium finds no fault)
              and, loaded once, starts offline to the menu

usage: web_test.py CASE WEB_BUILD_DIR [--screenshot FILE] [--kbit N --rtt MS]
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser, Server, png_colours  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
MENU_TIMEOUT = 120  # seconds; the page normally shows the menu within a few, more on a busy machine


def ui_texts(b):
    return json.loads(b.evaluate("UTF8ToString(Module._tf_ui_texts())"))


def input_state(b):
    return json.loads(b.evaluate("UTF8ToString(Module._tf_input_state())"))


def to_css(b, rect):
    """The centre of a screen rectangle (the game's screen pixels from the bottom left) in CSS
    pixels. The screen sits in the canvas's viewport; a canvas of another shape has bars around it."""
    box = b.evaluate("(() => { const c = Module.canvas, r = c.getBoundingClientRect();"
                     " return [r.left, r.top, r.width, r.height, c.width, c.height]; })()")
    left, top, cw, ch, pw, ph = box
    view = json.loads(b.evaluate("UTF8ToString(Module._tf_viewport())"))
    x = view["x"] + rect["x"] + rect["width"] / 2
    y = view["y"] + rect["y"] + rect["height"] / 2
    return left + x * cw / pw, top + (ph - y) * ch / ph


def find_label(b, text, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        for label in ui_texts(b):
            if label["text"] == text:
                return label
        time.sleep(0.1)
    raise AssertionError("no label %r on screen; the labels are %s" % (text, [l["text"] for l in ui_texts(b)]))


def open_menu(b, server, query=""):
    start = time.time()
    b.open(server.url("index.html" + query))
    line = b.wait_for(r"First frame of scene 'SampleScene' drawn (\d+) ms", MENU_TIMEOUT)
    ms = int(re.search(r"drawn (\d+) ms", line).group(1))
    print("first menu frame: %d ms after the page opened (%.1f s by the test's clock)" % (ms, time.time() - start))
    return ms


def money(b):
    """The money the menu shows (the label named like the money counter)."""
    for label in ui_texts(b):
        if "money" in label["name"].lower() and re.fullmatch(r"[\d ,.]+[KMB]?", label["text"].strip()):
            return label["text"].strip()
    raise AssertionError("no money label; labels: %s" % [(l["name"], l["text"]) for l in ui_texts(b)])


def case_boot(b, server, args):
    # As a phone's browser starts it: sound may start only after a tap. A normal start (the menu,
    # then the first tap, on PLAY) gives no warning or error, neither the game's nor the browser's.
    open_menu(b, server)
    find_label(b, "PLAY")
    assert not b.complaints(), "the start to the menu was not clean: %s" % b.complaints()
    time.sleep(1.0)  # let the menu's fade-in finish
    png = b.screenshot()
    colours = png_colours(png)
    print("screenshot colours (sampled): %d" % colours)
    assert colours >= 8, "the page shows (almost) one flat colour"
    # The UI as --ui-dump writes it, from the page; the menu's PLAY button can be pressed.
    dump = json.loads(b.evaluate("UTF8ToString(Module._tf_ui_dump())"))["elements"]
    print("UI of the menu: " + json.dumps(dump, ensure_ascii=False))
    labels = [e for e in dump if e["text"] == "PLAY"]
    assert labels, "no PLAY in the UI dump"
    button = labels[0]["path"].rsplit("/", 1)[0]
    assert any(e["path"] == button and e["interactable"] for e in dump), "PLAY cannot be pressed"
    if args.get("screenshot"):
        with open(args["screenshot"], "wb") as f:
            f.write(png)
    tap_play(b)
    wait_for_sound(b)
    time.sleep(1.0)  # what the tap starts (full screen, the level) has its say
    assert not b.complaints(), "the first tap was not clean: %s" % b.complaints()


SOUND = "Module.tfAudioStates ? Module.tfAudioStates() : []"


def wait_for_sound(b, timeout=10):
    """The states of the page's audio contexts once they all run (or after `timeout` s)."""
    deadline = time.time() + timeout
    while True:
        states = b.evaluate(SOUND)
        if (states and all(s == "running" for s in states)) or time.time() > deadline:
            return states
        time.sleep(0.1)


def tap_label(b, text):
    x, y = to_css(b, find_label(b, text)["rect"])
    b.tap(x, y)


def tap_play(b):
    tap_label(b, "PLAY")
    return b.wait_for(r"analytics: .*level_start.*", 60)


def case_play(b, server, args):
    open_menu(b, server)
    before = b.evaluate(SOUND)
    line = tap_play(b)
    assert re.search(r'"level_number"\s*:\s*1\b', line), line
    print(line)
    # The first tap's release is a user activation: full screen and sound start at it (the sound
    # device is made only then, so the browser has nothing to refuse), and no notification prompt
    # comes with it. The menu's music, asked for before the tap, plays.
    sound = wait_for_sound(b)
    state = b.evaluate("({full: !!document.fullscreenElement, asked: Notification.permission,"
                       " playing: Object.values(AL.currentCtx ? AL.currentCtx.sources : {})"
                       ".filter(s => s.state === 0x1012 && s.looping).length})")
    print("before the tap, sound %s; after it: %s, %s" % (before, sound, state))
    assert before == [], "a sound device was made before the first tap: %s" % before
    assert sound and all(s == "running" for s in sound), sound
    assert state["playing"] >= 1, "no music plays after the first tap"
    assert state["full"], "the first tap did not take the page full screen"
    assert state["asked"] == "default", "the notification permission was asked at the first tap"


def case_tall(b, server, args):
    # A tall phone (390 x 844 CSS pixels): the game fills the whole canvas, no bars; a tap on PLAY
    # starts level 1. Turned (844 x 390), the game lays itself out again across the width.
    open_menu(b, server)
    find_label(b, "PLAY")
    view = json.loads(b.evaluate("UTF8ToString(Module._tf_viewport())"))
    size = b.evaluate("[Module.canvas.width, Module.canvas.height]")
    print("canvas %s, the game's screen in it: %s" % (size, view))
    assert view["x"] == 0 and view["y"] == 0, "the screen does not start at the canvas's corner"
    assert view["width"] == size[0] and view["height"] == size[1], "bars beside the screen"
    if args.get("screenshot"):
        time.sleep(1.0)  # let the menu's fade-in finish
        with open(args["screenshot"], "wb") as f:
            f.write(b.screenshot())
    b.resize(844, 390)
    deadline = time.time() + 10
    while time.time() < deadline:
        size = b.evaluate("[Module.canvas.width, Module.canvas.height]")
        view = json.loads(b.evaluate("UTF8ToString(Module._tf_viewport())"))
        if size[0] > size[1] and view["width"] == size[0]:
            break
        time.sleep(0.1)
    print("turned: canvas %s, the game's screen in it: %s" % (size, view))
    assert size[0] > size[1] and view["width"] == size[0] and view["height"] == size[1], "not laid out again"
    play = find_label(b, "PLAY")
    assert play["rect"]["x"] > size[0] / 2, "PLAY is not on the right in landscape: %s" % play
    line = tap_play(b)
    assert re.search(r'"level_number"\s*:\s*1\b', line), line


def case_autoplay(b, server, args):
    open_menu(b, server, "?autoplay=1&seed=3")
    print(b.wait_for(r"autoplay: level 1 won", 360))
    # The frame rate of the fight (the bot plays on into level 2), as the page logs it.
    print(b.wait_for(r"Frame stats in SampleScene", 300))


def nearest_label(b, text, near):
    """The label showing `text` closest to the label `near`."""
    centre = lambda r: (r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)
    nx, ny = centre(find_label(b, near)["rect"])
    found = [l for l in ui_texts(b) if l["text"] == text]
    assert found, "no label %r" % text
    return min(found, key=lambda l: (centre(l["rect"])[0] - nx) ** 2 + (centre(l["rect"])[1] - ny) ** 2)


def upgrade_with_ad(b, title, placement):
    """Buys one level of the menu's upgrade `title` with a rewarded advertisement."""
    before = nearest_label(b, "0 LVL", title)
    x, y = to_css(b, nearest_label(b, "AD", title)["rect"])
    b.tap(x, y)
    b.wait_for(r"ads: .*" + placement, 60)
    b.wait_for(r"ads: break ended", 120)
    deadline = time.time() + 60
    while time.time() < deadline and nearest_label_text(b, r"\d LVL", title) != "1 LVL":
        time.sleep(0.2)
    upgraded = nearest_label(b, "1 LVL", title)
    assert abs(upgraded["rect"]["x"] - before["rect"]["x"]) < 1, "another upgrade changed"


def nearest_label_text(b, pattern, near):
    """The text of the label matching `pattern` closest to the label `near`."""
    centre = lambda r: (r["x"] + r["width"] / 2, r["y"] + r["height"] / 2)
    nx, ny = centre(find_label(b, near)["rect"])
    found = [l for l in ui_texts(b) if re.fullmatch(pattern, l["text"])]
    assert found, "no label matching %r" % pattern
    best = min(found, key=lambda l: (centre(l["rect"])[0] - nx) ** 2 + (centre(l["rect"])[1] - ny) ** 2)
    return best["text"]


def case_reload(b, server, args):
    # An upgrade bought with a rewarded advertisement is stored; after a reload the menu shows it.
    open_menu(b, server)
    upgrade_with_ad(b, "POWER", "PowerUpgrade")
    time.sleep(1.0)  # the store's write reaches IndexedDB right after it
    open_menu(b, server)
    after = nearest_label(b, "1 LVL", "POWER")
    print("POWER before the reload: 1 LVL, after: %s" % after["text"])


def case_multitouch(b, server, args):
    open_menu(b, server)
    tap_play(b)
    punch = find_label(b, "PUNCH")
    stick = None
    deadline = time.time() + 20
    while time.time() < deadline and not stick:
        sticks = input_state(b)["joysticks"]
        stick = sticks[0] if sticks else None
        time.sleep(0.1)
    assert stick, "no joystick on screen"
    sx, sy = to_css(b, stick["rect"])
    px, py = to_css(b, punch["rect"])
    b.touch("touchStart", [(1, sx, sy)])
    time.sleep(0.1)
    b.touch("touchMove", [(1, sx + 30, sy)])
    b.touch("touchStart", [(1, sx + 30, sy), (2, px, py)])  # the second finger lands on PUNCH
    time.sleep(0.3)
    both = input_state(b)
    b.touch("touchEnd", [(2, px, py)])  # the finger on PUNCH lifts, the stick still held
    time.sleep(0.3)
    one = input_state(b)
    b.touch("touchEnd", [])
    print("two fingers: %s\none finger: %s" % (json.dumps(both), json.dumps(one)))
    assert both["Fire1"], "PUNCH is not held under the second finger"
    assert both["joysticks"][0]["held"] and both["joysticks"][0]["x"] > 0.2, "the joystick did not move"
    assert len(both["pointers"]) == 2
    assert not one["Fire1"] and one["joysticks"][0]["x"] > 0.2


DOWNLOAD_BUDGET = 3_000_000  # bytes on the wire up to the menu


def case_size(b, server, args):
    b.call("Network.enable")
    b.call("Network.setCacheDisabled", cacheDisabled=True)
    open_menu(b, server)
    time.sleep(1.0)  # what the page fetches once it runs (the service worker's install)
    total = 0
    for url, (size, encoding, worker) in sorted(b.downloads().items()):
        name = url.rsplit("/", 1)[-1] or url
        print("%-28s %9d bytes %s%s" % (name[:28], size, encoding or "-", " (service worker)" if worker else ""))
        if not worker:
            total += size
        big = size > 20000 and not name.endswith(".png")
        assert not big or encoding == "gzip", "%s came uncompressed" % name
    print("downloaded: %d bytes (budget %d)" % (total, DOWNLOAD_BUDGET))
    assert 0 < total <= DOWNLOAD_BUDGET, "the page downloads %d bytes" % total
    # The service worker's copy for offline play asks about the same files (the server answers
    # that they did not change) and leaves the other build alone: the whole first visit, as the
    # server sent it, stays within the budget too.
    wait_for_offline_copy(b)
    print("the server sent %d bytes in all, the offline copy made" % server.sent)
    assert server.sent <= DOWNLOAD_BUDGET, "a first visit costs %d bytes" % server.sent


def wait_for_offline_copy(b, timeout=60):
    """The service worker's cache name once it controls the page and holds every file it lists."""
    deadline = time.time() + timeout
    state = None
    while time.time() < deadline:
        state = b.evaluate("""(async () => {
            const reg = await navigator.serviceWorker.getRegistration();
            if (!reg || !reg.active || !navigator.serviceWorker.controller) return null;
            const names = await caches.keys();
            const files = names.length ? (await (await caches.open(names[0])).keys()).length : 0;
            return {names, files, state: reg.active.state};
        })()""")
        if state and len(state["names"]) == 1 and state["files"] >= 8 and state["state"] == "activated":
            return state
        time.sleep(0.25)
    raise AssertionError("no complete offline copy: %s" % state)


def case_install(b, server, args):
    # A copy of the build, so that a new build can be served at the same address.
    folder = tempfile.mkdtemp(prefix="tf-web-")
    try:
        copy = os.path.join(folder, "web")
        shutil.copytree(server.folder, copy)
        served = Server(copy)
        try:
            install_and_update(b, served, copy)
        finally:
            served.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def install_and_update(b, server, folder):
    open_menu(b, server)
    manifest = b.call("Page.getAppManifest")
    assert not manifest.get("errors"), manifest.get("errors")
    offline = wait_for_offline_copy(b)
    print("service worker cache %s, %d files" % (offline["names"][0], offline["files"]))
    assert re.fullmatch(r"tumblefist-[0-9a-f]{16}", offline["names"][0]), offline
    errors = b.call("Page.getInstallabilityErrors")["installabilityErrors"]
    print("installability errors: %s" % errors)
    assert errors == [], errors
    # Off line, a reload starts from the service worker's copy and reaches the menu.
    b.call("Network.enable")
    b.call("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    open_menu(b, server)
    find_label(b, "PLAY")
    warnings = [l for l in b.lines() if "warn" in l.lower() or "error" in l.lower()]
    assert not warnings, warnings
    # Back on line with a new build served (another page, so another content hash): the next
    # start fetches it, and only the new build's cache is left.
    b.call("Network.emulateNetworkConditions", offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)
    page = os.path.join(folder, "index.html")
    with open(page) as f:
        html = f.read().replace("</body>", "<!-- the next build --></body>")
    with open(page, "w") as f:
        f.write(html)
    subprocess.run([sys.executable, os.path.join(ROOT, "tools", "web", "finish_web_build.py"),
                    os.path.join(ROOT, "platform", "app", "web"), folder], check=True, stdout=subprocess.DEVNULL)
    open_menu(b, server)
    deadline = time.time() + 60
    while time.time() < deadline:
        names = b.evaluate("caches.keys()")
        if names != offline["names"] and len(names) == 1:
            break
        time.sleep(0.25)
    print("after the new build: caches %s" % names)
    assert len(names) == 1 and names != offline["names"], names
    open_menu(b, server)
    assert "the next build" in b.evaluate("document.documentElement.outerHTML"), "the old page still starts"


def message(tab, expected, timeout=60):
    """The reason of the message the page shows instead of the game, once it is `expected` (or
    the last one seen after `timeout` s)."""
    deadline = time.time() + timeout
    while True:
        try:
            reason = tab.evaluate("(document.getElementById('tf-message') || {dataset: {}}).dataset.reason || null")
        except RuntimeError:
            reason = None  # the page is reloading
        if reason == expected or time.time() > deadline:
            return reason
        time.sleep(0.2)


def press_message_button(tab, text):
    # The player looks at the tab they press in: it is the one in front (a tab behind draws no frames).
    tab.call("Page.bringToFront")
    assert tab.evaluate("""(() => { const b = [...document.querySelectorAll('#tf-message button')]
        .find(b => b.textContent === %s); if (b) b.click(); return !!b; })()""" % json.dumps(text)), text


def case_tabs(b, server, args):
    # One game per browser: tab A plays and buys POWER; tab B, opened meanwhile, says the game is
    # open elsewhere; B takes over (A stops and says so), sees POWER and buys DEFENCE; A takes it
    # back and sees both.
    a = b.page
    open_menu(a, server)
    upgrade_with_ad(a, "POWER", "PowerUpgrade")
    tab = b.new_tab()
    tab.open(server.url("index.html"))
    assert message(tab, "otherTab") == "otherTab", "the second tab did not say the game is open in another"
    assert not any("First frame of scene" in l for l in tab.lines()), "the second tab started the game too"
    press_message_button(tab, "Play here")
    tab.wait_for(r"First frame of scene 'SampleScene' drawn", MENU_TIMEOUT)
    assert message(a, "movedAway", 10) == "movedAway", "the first tab did not stop"
    assert nearest_label_text(tab, r"\d LVL", "POWER") == "1 LVL", "the second tab lost the first one's upgrade"
    upgrade_with_ad(tab, "DEFENCE", "DefenceUpgrade")
    press_message_button(a, "Play here")  # reloads: the game is open in the other tab
    assert message(a, "otherTab") == "otherTab"
    a.clear_console()
    press_message_button(a, "Play here")
    a.wait_for(r"First frame of scene 'SampleScene' drawn", MENU_TIMEOUT)
    assert message(tab, "movedAway", 10) == "movedAway"
    got = {t: nearest_label_text(a, r"\d LVL", t) for t in ("POWER", "DEFENCE")}
    print("after two take-overs: %s" % got)
    assert got == {"POWER": "1 LVL", "DEFENCE": "1 LVL"}, got


NO_LEGACY_EH = "--js-flags=--no-wasm-legacy-eh"  # a browser without WebAssembly's legacy exception opcodes


def case_compat(b, server, args):
    # Without the exception opcodes the fast build does not compile: the page loads the other
    # build, which reaches the menu and starts a level (its coroutines resume without tail calls).
    open_menu(b, server)
    assert any("loading index-compat" in l for l in b.lines()), "the page did not pick index-compat"
    line = tap_play(b)
    assert re.search(r'"level_number"\s*:\s*1\b', line), line


def case_nocompile(b, server, args):
    # A build the browser cannot compile (no other build beside it) leaves a message saying what to
    # do, in place of a loading bar that never ends.
    folder = tempfile.mkdtemp(prefix="tf-web-")
    try:
        copy = os.path.join(folder, "web")
        shutil.copytree(server.folder, copy, ignore=shutil.ignore_patterns("index-compat.*"))
        subprocess.run([sys.executable, os.path.join(ROOT, "tools", "web", "finish_web_build.py"),
                        os.path.join(ROOT, "platform", "app", "web"), copy], check=True, stdout=subprocess.DEVNULL)
        served = Server(copy)
        try:
            b.open(served.url("index.html"))
            reason = message(b, "compile", MENU_TIMEOUT)
            text = b.evaluate("document.getElementById('tf-message').innerText")
            print("the page says: %s" % text.replace("\n", " | "))
            assert reason == "compile", reason
            assert "Update the browser" in text and "Reload" in text, text
            assert b.evaluate("getComputedStyle(document.getElementById('fetching')).display") == "none"
        finally:
            served.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


# A gamepad as the browser's Gamepad API shows one (Chromium has none to offer headless): a
# standard-mapping pad the page's navigator.getGamepads() returns, announced by gamepadconnected.
# tfPad({button: held}, {axis: value}) changes it as a player's hands would.
FAKE_PAD = """(() => {
  const button = () => ({pressed: false, touched: false, value: 0});
  const pad = {id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
               timestamp: 1, axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, button)};
  navigator.getGamepads = () => [pad, null, null, null];
  const e = new Event("gamepadconnected");
  Object.defineProperty(e, "gamepad", {value: pad});
  window.dispatchEvent(e);
  window.tfPad = (buttons, axes) => {
    for (const [i, on] of Object.entries(buttons || {})) pad.buttons[i] = {pressed: on, touched: on, value: on ? 1 : 0};
    for (const [i, v] of Object.entries(axes || {})) pad.axes[i] = v;
    pad.timestamp += 1;
  };
})()"""
PAD_A, PAD_START = 0, 9


def press_pad(b, button):
    b.evaluate("tfPad({%d: true})" % button)
    time.sleep(0.3)
    b.evaluate("tfPad({%d: false})" % button)


def seat_markers(b):
    """The screen position of each fighter's seat marker (P1 to P4 over its head)."""
    return {l["text"]: l["rect"] for l in ui_texts(b) if l["name"] == "Seat"}


def settled_markers(b, timeout=10):
    """The seat markers once no fighter moves any more (one knocked over at the start gets up)."""
    last = seat_markers(b)
    deadline = time.time() + timeout
    while time.time() < deadline:
        time.sleep(0.5)
        now = seat_markers(b)
        if all(abs(now[k]["x"] - last[k]["x"]) + abs(now[k]["y"] - last[k]["y"]) < 3 for k in now if k in last):
            return now
        last = now
    return last


def case_versus(b, server, args):
    open_menu(b, server)
    tap_label(b, "VERSUS")
    b.wait_for(r"First frame of scene 'versusLobby' drawn", 60)
    # Seats 1 and 2 by a tap on their JOIN, seat 3 by the gamepad's A.
    for seat in ("P1", "P2"):
        x, y = to_css(b, nearest_label(b, "JOIN", seat)["rect"])
        b.tap(x, y)
        time.sleep(0.3)
    b.evaluate(FAKE_PAD)
    time.sleep(0.3)
    press_pad(b, PAD_A)
    time.sleep(0.5)
    status = [l["text"] for l in ui_texts(b) if l["name"] == "Status"]
    print("lobby: %s" % status)
    assert status[:3] == ["TOUCH", "TOUCH", "GAMEPAD 1"], status
    if args.get("screenshot"):
        with open(args["screenshot"].replace(".png", "-lobby.png"), "wb") as f:
            f.write(b.screenshot())
    press_pad(b, PAD_START)
    b.wait_for(r"versus: round 1 on", 30)
    time.sleep(1.0)  # the fighters come in
    # The two touch players' controls, each in its own bottom corner, neither on the other.
    sticks = [j["rect"] for j in input_state(b)["joysticks"]]
    width, height = b.evaluate("[Module.canvas.width, Module.canvas.height]")
    print("screen %dx%d, sticks %s" % (width, height, sticks))
    assert len(sticks) == 2, "not one stick per touch player: %s" % sticks
    left, right = sorted(sticks, key=lambda r: r["x"])
    assert left["x"] + left["width"] < width / 3 and right["x"] > width * 2 / 3, "the sticks are not in two corners"
    assert all(r["y"] + r["height"] < height / 2 for r in sticks), "the sticks are not at the bottom"
    # Seat 1's thumb pushes its stick right and the gamepad its stick left (seat 3 comes in on the
    # left, seat 1 behind seat 2): each moves its own fighter away from the others, and seat 2
    # stands. (A real stick never rests at exactly 0: it trembles first.)
    before = settled_markers(b)
    sx, sy = to_css(b, left)
    b.touch("touchStart", [(1, sx, sy)])
    b.touch("touchMove", [(1, sx + 60, sy)])
    b.evaluate("tfPad({}, {0: 0.01, 1: 0.01})")
    time.sleep(0.1)
    b.evaluate("tfPad({}, {0: -1})")
    time.sleep(3.0)
    after = seat_markers(b)
    print("markers before %s\nafter %s" % (before, after))
    if args.get("screenshot"):
        with open(args["screenshot"], "wb") as f:
            f.write(b.screenshot())
    assert after["P1"]["x"] > before["P1"]["x"] + 30, "the touch player's fighter did not go right"
    assert after["P3"]["x"] < before["P3"]["x"] - 30, "the gamepad's fighter did not go left"
    # They walk on off the arena: seat 2 is the last one standing.
    print(b.wait_for(r"versus: round 1 (won|drawn)", 90))
    b.touch("touchEnd", [])
    assert any(re.search(r"versus: round 1 won by seat 2\b", l) for l in b.lines()), "seat 2 did not win the round"


# What stops the game, each as a real browser meets it: (name, Chromium flags, profile settings,
# the browser's language, what the page does once the game runs, the message's reason, words the
# message says, and the button that goes on from it with a label of the menu it leads to).
FULL_HEAP = """(() => { let n = 0; for (let size = 1 << 20; size >= 64; size >>= 1)
    while (Module._malloc(size)) n += size; return n; })()"""
STOPPERS = [
    ("no WebGL 2", ["--disable-webgl2"], None, "en-US", None,
     "webgl", ["Tumblefist cannot start", "WebGL 2", "hardware acceleration", "Reload"], None),
    ("site data blocked", [], {"profile": {"default_content_setting_values": {"cookies": 2}}}, "ru-RU", None,
     "storage", ["Tumblefist не может запуститься", "хранить данные", "Перезагрузить"], ("Играть без сохранения", "ИГРАТЬ")),
    ("no memory for the game", ["--js-flags=--wasm-max-mem-pages=512"], None, "ru-RU", None,
     "memory", ["Tumblefist не может запуститься", "не хватает свободной памяти", "Перезагрузить"], None),
    # The heap can grow no more (the engine's limit is the first 64 MB) and is full: the next
    # level's allocations fail.
    ("memory runs out while playing", ["--js-flags=--wasm-max-mem-pages=1024"], None, "en-US", FULL_HEAP,
     "memory", ["Tumblefist stopped", "not have enough free memory", "Close other tabs", "Reload"], None),
]


def case_stoppers(_, server, args):
    for name, flags, prefs, language, then, reason, words, go_on in STOPPERS:
        b = Browser(flags=flags, prefs=prefs)
        try:
            b.call("Emulation.setUserAgentOverride", userAgent=b.evaluate("navigator.userAgent"),
                   acceptLanguage=language)
            if then:
                open_menu(b, server)
                x, y = to_css(b, find_label(b, "PLAY")["rect"])
                print("%s: %s" % (name, b.evaluate(then)))
                b.tap(x, y)
            else:
                b.open(server.url("index.html"))
            got = message(b, reason, MENU_TIMEOUT)
            text = b.evaluate("(document.getElementById('tf-message') || {}).innerText || ''")
            print("%s: the page says (%s) %s" % (name, got, text.replace("\n", " | ")))
            assert got == reason, "%s: the page's message is %r, not %r" % (name, got, reason)
            missing = [w for w in words if w not in text]
            assert not missing, "%s: the message does not say %s" % (name, missing)
            assert b.evaluate("(() => { const f = document.getElementById('fetching');"
                              " return !f || getComputedStyle(f).display === 'none'; })()"), \
                "%s: the loading bar still shows" % name
            if go_on:
                press_message_button(b, go_on[0])
                b.wait_for(r"First frame of scene 'SampleScene' drawn", MENU_TIMEOUT)
                find_label(b, go_on[1])
        except Exception:
            print("--- %s: the page's console ---\n%s" % (name, "\n".join(b.lines()[-30:])))
            raise
        finally:
            b.close()


def case_bench(b, server, args):
    b.open(server.url("index.html?bench=fight"))
    line = b.wait_for(r"bench fight: \d+ fighters, 5 runs of 600 frames", 300)
    print(line)
    assert "bench fight: 9 fighters" in line, "not the heaviest level's nine fighters: " + line
    result = b.evaluate("Module.tfBench")
    assert result and 0 < result["min"] <= result["median"] <= result["max"], result
    assert b.evaluate("document.getElementById('tf-bench').textContent") == result["text"]
    # The page ran the bench in place of the game: the game's main never started.
    assert not any("Scene 'boot' loaded" in l for l in b.lines()), "the game started too"


def case_slow(b, server, args):
    # Not a test (./test does not run it): the time to the menu of a first visit over a phone's
    # network as Chromium emulates it, 9 Mbit/s down, 60 ms round trip (or --kbit N --rtt MS).
    kbit = int(args.get("kbit", 9000))
    rtt = int(args.get("rtt", 60))
    b.call("Network.enable")
    b.call("Network.emulateNetworkConditions", offline=False, latency=rtt, downloadThroughput=kbit * 1000 / 8,
           uploadThroughput=kbit * 1000 / 8)
    ms = open_menu(b, server)
    print("first visit at %d kbit/s and %d ms: the menu %.1f s after the page opened" % (kbit, rtt, ms / 1000))


CASES = {"boot": case_boot, "play": case_play, "autoplay": case_autoplay, "reload": case_reload,
         "multitouch": case_multitouch, "tall": case_tall, "size": case_size,
         "install": case_install, "tabs": case_tabs, "compat": case_compat, "nocompile": case_nocompile,
         "versus": case_versus, "stoppers": case_stoppers, "bench": case_bench, "slow": case_slow}
OWN_BROWSERS = {"stoppers"}  # cases that start a browser of their own for every row


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in CASES:
        print(__doc__)
        return 2
    case, folder = sys.argv[1], sys.argv[2]
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print("no browser build in %s: ./test (or ./play --web) builds it" % folder)
        return 1
    args = {}
    for option in ("screenshot", "kbit", "rtt"):
        if "--" + option in sys.argv:
            args[option] = sys.argv[sys.argv.index("--" + option) + 1]
    server = Server(folder)
    # The long fight draws into a quarter of the pixels: the software renderer is the slow part.
    if case in OWN_BROWSERS:
        b = None
    elif case == "autoplay":
        b = Browser(270, 480)
    elif case in ("compat", "nocompile"):
        b = Browser(flags=[NO_LEGACY_EH])
    elif case == "tall":
        b = Browser(390, 844)
    elif case == "versus":
        b = Browser(1180, 820)  # a tablet held landscape
    else:
        b = Browser(autoplay=case != "boot")
    try:
        CASES[case](b, server, args)
    except Exception:
        if b:
            print("--- the page's console ---\n" + "\n".join(b.lines()[-60:]))
        raise
    finally:
        if b:
            b.close()
        server.close()
    print("web test %s: passed" % case)
    return 0


if __name__ == "__main__":
    sys.exit(main())
