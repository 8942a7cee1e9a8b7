// The page around the game, run before the game's own code: the canvas, the options in the
// address, the log to the console, saves in IndexedDB, and what phones and browsers want of a
// game page (sound, full screen and notifications only after the first touch, the safe area).

Module.canvas = document.getElementById("canvas");

// ?autoplay=1&seed=3&frames=N are the game's --autoplay, --seed 3 and --frames N.
Module.arguments = (function () {
  var args = [];
  var q = new URLSearchParams(window.location.search);
  var on = function (v) { return v !== null && v !== "0" && v !== "false"; };
  if (on(q.get("autoplay"))) args.push("--autoplay");
  if (q.get("seed") !== null) args.push("--seed", q.get("seed"));
  if (q.get("frames") !== null) args.push("--frames", q.get("frames"));
  if (q.get("scene") !== null) args.push("--scene", q.get("scene"));
  if (on(q.get("level-selector"))) args.push("--level-selector");
  return args;
})();

// ?bench=fight is the bench page: the build's bench (bench/fight/BrowserFightBench.cpp) times the
// fight in place of the game, whose main does not run.
Module.tfBenchPage = new URLSearchParams(window.location.search).get("bench") === "fight";
if (Module.tfBenchPage) Module.noInitialRun = true;

// The game's log, one console line each; warnings and errors at their own console level.
(function () {
  var ansi = /\x1b\[[0-9;]*m/g;
  var line = function (text) {
    text = String(text).replace(ansi, "");
    if (text.indexOf("] [error] ") >= 0 || text.indexOf("] [critical] ") >= 0) console.error(text);
    else if (text.indexOf("] [warning] ") >= 0) console.warn(text);
    else console.log(text);
  };
  Module.print = line;
  Module.printErr = line;
})();

// The page's bar (loader.js) until the game draws its own loading bar; then the service worker,
// which fetches the build once more for offline play, after the download it would slow down.
Module.onRuntimeInitialized = function () {
  Module.tfRunning = true; // the game's functions can be called from here on
  var f = document.getElementById("fetching");
  if (f) f.remove();
  Module.tfPageReady();
  if (Module.tfRegisterServiceWorker) Module.tfRegisterServiceWorker();
  if (Module.tfBenchPage) setTimeout(function () { Module._tf_bench_fight(); }, 0);
};

// Saves: the profile folder (/data/tumblefist, as $XDG_DATA_HOME/tumblefist on desktop) lives in
// IndexedDB. It is read back before the game starts, and written out after every change to a
// file in it (the preference store's SQLite database, the reminder schedule).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  ENV.XDG_DATA_HOME = "/data";
  // Module.tfFlushSaves(done): done() once every change so far is in IndexedDB (before another
  // tab takes the game over).
  Module.tfFlushSaves = function (done) { done(); };
  if (Module.tfNoStorage) return; // the player chose to play without saving: /data stays in memory
  FS.mount(IDBFS, {}, "/data");
  // A frame's writes all happen before the next turn of the page, so one sync after them
  // carries the whole transaction; a change during a sync is written by one more. Reading the
  // saves in counts as a sync (its own writes into /data are no changes to store).
  var syncing = true, again = false, queued = false, flushed = [];
  addRunDependency("saves");
  FS.syncfs(true, function (err) {
    if (err) console.warn("Saves could not be read from the browser's storage: " + err);
    syncing = again = false;
    removeRunDependency("saves");
    if (flushed.length) sync();
  });
  var sync = function () {
    queued = false;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("Saves could not be written to the browser's storage: " + err);
      if (again) { again = false; sync(); return; }
      var waiting = flushed;
      flushed = [];
      waiting.forEach(function (done) { done(); });
    });
  };
  Module.tfFlushSaves = function (done) {
    flushed.push(done);
    sync();
  };
  var persist = function () {
    if (!queued) { queued = true; setTimeout(sync, 0); }
  };
  var underData = function (path) { return typeof path === "string" && path.indexOf("/data/") === 0; };
  var watch = function (name, pathOf) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(this, arguments);
      if (underData(pathOf.apply(null, arguments))) persist();
      return result;
    };
  };
  watch("write", function (stream) { return stream && stream.path; });
  watch("rename", function (from) { return from; });
  watch("unlink", function (path) { return path; });
  Module.tfPersist = persist;
  document.addEventListener("visibilitychange", function () { if (document.hidden) persist(); });
});

// Browsers start sound, full screen and permission prompts only inside a user activation: the
// release of a touch (touchend, a touch's pointerup), a mouse press or a key, not a touch's start.
// The game's sound device opens at the first one (platform/audio, tf_sound_gesture), so its
// audio context is made inside the gesture and the browser has nothing to warn about; a touch
// there also takes the page full screen, in whichever way the device is held (the game lays
// itself out for portrait and landscape alike). The notification prompt waits until the game asks for it (after the first win) and then comes at
// the next such tap.
(function () {
  var Base = window.AudioContext || window.webkitAudioContext;
  var contexts = [];
  var activated = false;
  if (Base) {
    var Tracked = function (options) {
      var ctx = new Base(options);
      contexts.push(ctx);
      // After another tab took the game over, its sound stays off: emscripten's OpenAL would
      // resume it at the next touch.
      var resume = ctx.resume;
      ctx.resume = function () { return activated ? resume.call(ctx) : Promise.resolve(); };
      return ctx;
    };
    Tracked.prototype = Base.prototype;
    window.AudioContext = Tracked;
    window.webkitAudioContext = Tracked;
  }
  Module.tfAudioStates = function () { return contexts.map(function (c) { return c.state; }); };
  Module.tfSilence = function () { contexts.forEach(function (c) { c.suspend(); }); activated = false; };
  var fullscreenAsked = false;
  var notificationsWanted = false, askedForNotifications = false;
  var askForNotifications = function () {
    if (askedForNotifications || typeof Notification === "undefined" || Notification.permission !== "default") return;
    askedForNotifications = true;
    try { Notification.requestPermission().catch(function () {}); } catch (err) {}
  };
  Module.tfAskForNotifications = function () {
    notificationsWanted = true;
    if (navigator.userActivation && navigator.userActivation.isActive) askForNotifications();
  };
  var gesture = function (e) {
    if (e.type === "pointerup" && e.pointerType === "mouse") return; // its press counted already
    if (e.type === "keydown" && e.key === "Escape") return; // no activation in browsers
    if (Module.tfStopped || Module.tfHalted) return; // the game went on in another tab, or stopped
    activated = true;
    if (Module.tfRunning) Module._tf_sound_gesture();
    contexts.forEach(function (c) { if (c.state !== "running") c.resume(); });
    // A tap's release comes as pointerup and touchend: one request (it uses up the activation).
    var touch = e.type === "touchend" || (e.pointerType && e.pointerType !== "mouse");
    if (touch && !fullscreenAsked && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      fullscreenAsked = true;
      document.documentElement.requestFullscreen({ navigationUI: "hide" })
        .catch(function () {}).then(function () { fullscreenAsked = false; });
    }
    if (notificationsWanted) askForNotifications();
  };
  ["pointerup", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, gesture, { capture: true, passive: true });
  });
  // No scrolling, pinching or double-tap zoom while playing.
  ["touchmove", "gesturestart", "dblclick"].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  });
})();

// The safe area: CSS's insets, measured on a hidden element, handed to the game in the canvas's
// drawable pixels (origin at the bottom left) whenever the page changes size.
Module.tfPageReady = function () {
  var update = function () {
    var canvas = Module.canvas, probe = document.getElementById("safe-area");
    if (!canvas || !probe || !canvas.clientWidth) return;
    var s = window.getComputedStyle(probe), r = canvas.getBoundingClientRect();
    var px = function (v) { return parseFloat(v) || 0; };
    var top = Math.max(0, px(s.paddingTop) - r.top), bottom = Math.max(0, px(s.paddingBottom) - (window.innerHeight - r.bottom));
    var left = Math.max(0, px(s.paddingLeft) - r.left), right = Math.max(0, px(s.paddingRight) - (window.innerWidth - r.right));
    var k = canvas.width / canvas.clientWidth;
    if (top + bottom + left + right === 0) Module._tf_set_safe_area(0, 0, 0, 0);
    else Module._tf_set_safe_area(left * k, bottom * k, (r.width - left - right) * k, (r.height - top - bottom) * k);
  };
  window.addEventListener("resize", function () { setTimeout(update, 50); });
  setTimeout(update, 0);
};
