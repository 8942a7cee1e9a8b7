// Starts the game on the page: picks the build this browser can run, downloads it with a progress
// bar that counts the real bytes, compiles the WebAssembly while it downloads, and turns whatever
// stops the start (a module that does not compile, no WebGL 2, storage refused, out of memory, a
// failed download) into a message on the page, in the player's language, saying what to do.
// Registers the service worker that keeps the game offline. tools/web/finish_web_build.py fills
// in the builds and their sizes.
"use strict";

var Module = typeof Module !== "undefined" ? Module : {};

(function () {
  // {"index": {"wasm": bytes, "data": bytes, "dataFile": "index.data"}, "index-compat": {...}}
  var BUILDS = "@BUILD_SIZES@";
  var ru = /^ru\b/i.test(navigator.language || "");
  var TEXT = {
    title: ["Tumblefist cannot start", "Tumblefist не может запуститься"],
    halted: ["Tumblefist stopped", "Tumblefist остановилась"],
    compile: ["This browser cannot run the game's code (its WebAssembly is too old or switched off). Update the browser, or open the game in a current Chrome, Firefox or Safari.",
              "Этот браузер не может выполнить код игры (его WebAssembly устарел или отключён). Обновите браузер или откройте игру в свежем Chrome, Firefox или Safari."],
    webgl: ["The game draws with WebGL 2, which this browser or device does not offer or has switched off. Turn on hardware acceleration in the browser's settings, update the browser, or try another one.",
            "Игра рисует через WebGL 2, а этот браузер или устройство его не поддерживает или отключил. Включите аппаратное ускорение в настройках браузера, обновите его или попробуйте другой."],
    storage: ["The browser refuses to keep data for this page (private browsing, or site data blocked), so your progress would be lost when the page closes. Allow site data for this page or leave private browsing, then reload. You can also play without saving.",
              "Браузер не разрешает этой странице хранить данные (приватный режим или запрет данных сайтов), поэтому прогресс пропадёт при закрытии страницы. Разрешите данные сайта или выйдите из приватного режима и перезагрузите страницу. Можно и играть без сохранения."],
    memory: ["The device does not have enough free memory for the game. Close other tabs and apps, then reload the page.",
             "На устройстве не хватает свободной памяти для игры. Закройте другие вкладки и приложения и перезагрузите страницу."],
    network: ["The game could not be downloaded. Check the connection, then reload the page.",
              "Не удалось загрузить игру. Проверьте подключение к сети и перезагрузите страницу."],
    stopped: ["The game stopped because of an error. Reload the page to play on; your progress is kept.",
              "Игра остановилась из-за ошибки. Перезагрузите страницу, чтобы продолжить: прогресс сохранён."],
    otherTab: ["The game is open in another tab of this browser. Play on there, or here: the other tab then stops, after storing your progress.",
               "Игра уже открыта в другой вкладке этого браузера. Играйте там или здесь: тогда другая вкладка остановится, сохранив прогресс."],
    movedAway: ["The game went on in another tab, with your progress. Play there, or take it back here.",
                "Игра продолжилась в другой вкладке вместе с прогрессом. Играйте там или верните её сюда."],
    playHere: ["Play here", "Играть здесь"],
    reload: ["Reload", "Перезагрузить"],
    playUnsaved: ["Play without saving", "Играть без сохранения"],
    loading: ["Downloading", "Загрузка"],
    starting: ["Starting", "Запуск"],
  };
  var say = function (key) { return TEXT[key][ru ? 1 : 0]; };
  Module.tfSay = say;

  // --- The message that replaces the game when it cannot start ---------------------------------
  var shown = false;
  // Shows `key`'s message with a reload button (and more buttons: [{text, onClick}]); the detail
  // (the browser's own words) goes under it, small, and to the console.
  Module.tfShowMessage = function (key, detail, buttons) {
    if (detail) console.error("Tumblefist cannot start (" + key + "): " + detail);
    if (shown) return;
    shown = true;
    var fetching = document.getElementById("fetching");
    if (fetching) fetching.style.display = "none";
    if (Module.canvas) Module.canvas.style.visibility = "hidden";
    var box = document.createElement("div");
    box.id = "tf-message";
    box.setAttribute("role", "alert");
    box.setAttribute("data-reason", key);
    box.style.cssText = "position:fixed;left:50%;top:50%;transform:translate(-50%,-50%);width:min(84vw,420px);" +
      "font:16px/1.45 sans-serif;color:#dde3ee;text-align:center;z-index:10";
    var h = document.createElement("h1");
    h.style.cssText = "font-size:20px;margin:0 0 12px";
    var quiet = key === "stopped" || key === "otherTab" || key === "movedAway";
    h.textContent = quiet ? "Tumblefist" : say(Module.tfRunning ? "halted" : "title");
    var p = document.createElement("p");
    p.textContent = say(key);
    box.appendChild(h);
    box.appendChild(p);
    if (detail) {
      var d = document.createElement("p");
      d.style.cssText = "font-size:12px;color:#8e99ad;word-break:break-word";
      d.textContent = String(detail).slice(0, 300);
      box.appendChild(d);
    }
    var reload = { text: say("reload"), onClick: function () { location.reload(); } };
    (buttons || []).concat(key === "otherTab" || key === "movedAway" ? [] : [reload]).forEach(function (b) {
      var button = document.createElement("button");
      button.textContent = b.text;
      button.style.cssText = "font:bold 16px sans-serif;margin:8px;padding:12px 20px;min-height:44px;border:0;" +
        "border-radius:8px;background:#f2b53a;color:#1b2333";
      button.addEventListener("click", function () { box.remove(); shown = false; b.onClick(); });
      box.appendChild(button);
    });
    document.body.appendChild(box);
  };
  // The browser refused the game more memory (its heap could not grow): whatever stops the game
  // after that is for want of memory, though it may say otherwise (a failed allocation, then an
  // abort or a fault).
  if (typeof WebAssembly === "object" && WebAssembly.Memory) {
    var grow = WebAssembly.Memory.prototype.grow;
    WebAssembly.Memory.prototype.grow = function (pages) {
      try { return grow.call(this, pages); } catch (e) { Module.tfMemoryRefused = true; throw e; }
    };
  }
  var outOfMemory = function (what) {
    return Module.tfMemoryRefused || /out of memory|could not allocate|Cannot enlarge memory|OOM|bad_alloc/i.test(String(what));
  };
  // The game's own stop: an abort in its code, an exception it did not catch, or a fault in a
  // frame or an event (emscripten hands those to Module.quit); a normal exit says nothing.
  var halt = function (what) {
    Module.tfHalted = true;
    if (typeof WebAssembly.Exception === "function" && what instanceof WebAssembly.Exception) what = "an exception the game did not catch";
    Module.tfShowMessage(outOfMemory(what) ? "memory" : "stopped", what);
  };
  Module.onAbort = halt;
  Module.quit = function (status, toThrow) {
    if (!toThrow || toThrow.name !== "ExitStatus") halt(toThrow);
    throw toThrow;
  };

  // --- Which build: the fast one needs WebAssembly's tail calls and its exception opcodes --------
  var validates = function (bytes) {
    try { return WebAssembly.validate(new Uint8Array(bytes)); } catch (e) { return false; }
  };
  var HEAD = [0, 97, 115, 109, 1, 0, 0, 0, 1, 4, 1, 96, 0, 0, 3, 2, 1, 0];
  var tailCalls = function () { return validates(HEAD.concat([10, 6, 1, 4, 0, 18, 0, 11])); }; // return_call 0
  var exceptions = function () { return validates(HEAD.concat([10, 8, 1, 6, 0, 6, 64, 25, 11, 11])); }; // try catch_all end
  var pickBuild = function () {
    var fast = tailCalls() && exceptions();
    return fast || !BUILDS["index-compat"] ? "index" : "index-compat";
  };

  var webgl2 = function () {
    try { return !!document.createElement("canvas").getContext("webgl2"); } catch (e) { return false; }
  };
  // IndexedDB refused (private browsing in some browsers, blocked site data) or missing.
  var storageWorks = function () {
    return new Promise(function (resolve) {
      try {
        var open = indexedDB.open("tumblefist-probe");
        open.onsuccess = function () { open.result.close(); resolve(true); };
        open.onerror = function () { resolve(false); };
        open.onblocked = function () { resolve(true); };
      } catch (e) { resolve(false); }
    });
  };

  // --- Download with progress --------------------------------------------------------------------
  var fill = function () { return document.getElementById("fetching-fill"); };
  var label = function (text) {
    var f = document.getElementById("fetching");
    if (f && f.firstChild && f.firstChild.nodeType === 3) f.firstChild.textContent = text;
  };
  var loaded = {}, total = 1;
  var progress = function () {
    var sum = 0;
    for (var k in loaded) sum += loaded[k];
    // The download fills the bar to 90 %; compiling and starting the last tenth.
    var f = fill();
    if (f) f.style.width = Math.min(90, 90 * sum / total) + "%";
  };
  // The response's body, counted as it arrives (the bytes after gzip is undone, like the sizes).
  var counted = function (name, response) {
    if (!response.ok) throw new Error(response.url + ": HTTP " + response.status);
    if (!response.body || !window.ReadableStream) return response;
    var reader = response.body.getReader();
    loaded[name] = 0;
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (r) {
          if (r.done) { controller.close(); return; }
          loaded[name] += r.value.byteLength;
          progress();
          controller.enqueue(r.value);
        });
      },
    });
    return new Response(stream, { headers: { "Content-Type": response.headers.get("Content-Type") || "" } });
  };

  var start = function (build) {
    Module.tfBuild = build;
    var fetching = document.getElementById("fetching");
    if (fetching) fetching.style.display = "";
    var sizes = BUILDS[build] || { wasm: 1, data: 1 };
    total = sizes.wasm + sizes.data;
    label(say("loading"));
    var failed = function (e) {
      Module.tfShowMessage(outOfMemory(e) ? "memory" : e && e.name === "CompileError" ? "compile" : "network", e);
      throw e;
    };
    var wasm = fetch(build + ".wasm").then(function (r) { return counted("wasm", r); });
    var compiled = (WebAssembly.compileStreaming
      ? wasm.then(function (r) { return WebAssembly.compileStreaming(r); })
      : wasm.then(function (r) { return r.arrayBuffer(); }).then(function (b) { return WebAssembly.compile(b); }));
    compiled = compiled.catch(failed);
    var data = fetch(sizes.dataFile || "index.data").then(function (r) { return counted("data", r).arrayBuffer(); }).catch(failed);
    // The game's code asks for both once it runs.
    Module.instantiateWasm = function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { receive(instance, module); });
      }).catch(function (e) {
        Module.tfShowMessage(outOfMemory(e) ? "memory" : "compile", e);
      });
      return {};
    };
    Promise.all([compiled, data]).then(function (both) {
      if (Module.tfStopped) return; // another tab took the game over meanwhile
      var bytes = both[1];
      Module.getPreloadedPackage = function () { return bytes; };
      label(say("starting"));
      var script = document.createElement("script");
      script.src = build + ".js";
      script.onerror = function () { Module.tfShowMessage("network", script.src); };
      document.body.appendChild(script);
    }).catch(function () {});
  };

  var begin = function () {
    if (typeof WebAssembly !== "object") { Module.tfShowMessage("compile", "no WebAssembly"); return; }
    if (!webgl2()) { Module.tfShowMessage("webgl", "no WebGL 2 context"); return; }
    var build = pickBuild();
    if (build !== "index") console.log("This browser lacks WebAssembly tail calls or exceptions: loading " + build);
    storageWorks().then(function (ok) {
      if (ok) { oneGamePerBrowser(function () { start(build); }); return; }
      Module.tfNoStorage = true; // pre.js then keeps the saves in memory only
      Module.tfShowMessage("storage", "IndexedDB refused", [{ text: say("playUnsaved"), onClick: function () { start(build); } }]);
    });
  };

  // --- One game per browser, as one per profile on desktop ----------------------------------------
  // The tab that plays holds a Web Lock. Another tab says the game is open elsewhere and offers
  // to play here; taking over asks the playing tab (BroadcastChannel) to stop: it stops its frames
  // and sound, stores every pending write, says so and lets the lock go, and only then does the
  // new tab read the saves and start. Nothing either tab stored is lost.
  var LOCK = "tumblefist-game";
  var channel = window.BroadcastChannel ? new BroadcastChannel("tumblefist") : null;
  var letGo = null;
  var hold = function (lock, play) {
    play();
    return new Promise(function (resolve) { letGo = resolve; });
  };
  var oneGamePerBrowser = function (play) {
    if (!navigator.locks || !channel) { play(); return; } // an old browser: no guard
    navigator.locks.request(LOCK, { ifAvailable: true }, function (lock) {
      if (lock) return hold(lock, play);
      Module.tfShowMessage("otherTab", null, [{ text: say("playHere"), onClick: function () {
        channel.postMessage("take-over");
        navigator.locks.request(LOCK, function (l) { return hold(l, play); });
      } }]);
    });
  };
  var stopForOtherTab = function () {
    if (!letGo || Module.tfStopped) return;
    Module.tfStopped = true;
    if (Module.pauseMainLoop) Module.pauseMainLoop();
    if (Module.tfSilence) Module.tfSilence();
    var release = function () {
      var go = letGo;
      letGo = null;
      Module.tfShowMessage("movedAway", null, [{ text: say("playHere"), onClick: function () { location.reload(); } }]);
      go();
    };
    if (Module.tfFlushSaves) Module.tfFlushSaves(release); else release();
  };
  if (channel) channel.onmessage = function (e) { if (e.data === "take-over") stopForOtherTab(); };
  begin();

  // --- Offline: the service worker, once the game has started (it would compete with the download) --
  Module.tfRegisterServiceWorker = function () {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    navigator.serviceWorker.register("sw.js?build=" + (Module.tfBuild || "index")).catch(function (e) {
      console.log("The game cannot keep itself for offline play here: " + e);
    });
  };
})();
