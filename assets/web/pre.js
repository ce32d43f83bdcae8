// The page's side of Lumoria, bundled into lumoria.js before the program.
//
// - The data folder /data lives in IndexedDB: loaded before main, and every change written back at
//   once (a message that reports a save waits until the write is done).
// - Sound may start only after the player's first touch, click or key (the browsers' rule), and the
//   page's audio runs only while a sound plays.
// - Module.lumoria is the automation interface: run(script), dump(), scene(), frame(), storagePending().
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function() {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("lumoria-data");
  FS.syncfs(true, function(err) {
    if (err) console.error("lumoria: cannot read the saved game from IndexedDB", err);
    removeRunDependency("lumoria-data");
  });

  var storage = Module["lumoriaStorage"] = {syncing: false, dirty: false, scheduled: false, writes: 0,
                                            failures: 0};
  var flush = function() {
    storage.scheduled = false;
    if (storage.syncing || !storage.dirty) return;
    storage.syncing = true;
    storage.dirty = false;
    FS.syncfs(false, function(err) {
      storage.syncing = false;
      if (err) {
        storage.failures++;
        console.error("lumoria: cannot write the data folder to IndexedDB", err);
      } else {
        storage.writes++;
      }
      if (storage.dirty) {
        flush();
      } else if (Module["calledRun"]) {
        // A message that waited for the write shows now.
        Module["_lumoria_web_wake"]();
      }
    });
  };
  var under = function(path) {
    return typeof path === "string" && (path === "/data" || path.indexOf("/data/") === 0);
  };
  // After the frame that made the change: one write for all of that frame's changes.
  var changed = function(path) {
    if (!under(path)) return;
    storage.dirty = true;
    if (!storage.scheduled) {
      storage.scheduled = true;
      setTimeout(flush, 0);
    }
  };
  var wrap = function(name, pathOf) {
    var original = FS[name];
    FS[name] = function() {
      var result = original.apply(FS, arguments);
      changed(pathOf.apply(null, arguments));
      return result;
    };
  };
  var first = function(p) { return typeof p === "string" ? p : (p && p.path); };
  wrap("write", function(stream) { return stream && stream.path; });
  wrap("rename", first);
  wrap("unlink", first);
  wrap("rmdir", first);
  wrap("mkdir", first);
  wrap("truncate", first);
  wrap("ftruncate", function(fd) { var s = FS.getStream(fd); return s && s.path; });
});

// The page's audio follows the game: running while a sound plays, suspended the rest of the time (a
// running audio context costs the browser a few per cent of a core even in silence). Browsers let it
// start only after the player's first touch, click or key: every gesture tries again.
(function() {
  var sound = Module["lumoriaSound"] = {wanted: false, timer: 0};
  // SDL takes the context it finds here. Music and effects need no low latency; a "playback" context
  // hands the audio over in larger pieces, which costs the browser less.
  var made = null;
  Module["SDL2"] = Module["SDL2"] || {};
  Object.defineProperty(Module["SDL2"], "audioContext", {
    configurable: true,
    get: function() {
      if (!made && typeof AudioContext === "function") made = new AudioContext({latencyHint: "playback"});
      return made || undefined;
    },
    set: function(value) { made = value; },
  });
  sound.apply = function() {
    var sdl = Module["SDL2"];
    var context = sdl && sdl.audioContext;
    if (!context) return;
    if (sound.wanted) {
      if (context.state === "suspended") context.resume();
    } else if (context.state === "running") {
      context.suspend();
    }
  };
  sound.want = function(wanted) {
    sound.wanted = wanted;
    clearTimeout(sound.timer);
    sound.timer = 0;
    if (wanted) {
      sound.apply();
    } else {
      // A sound that has just ended still has its last samples queued: they play out first.
      sound.timer = setTimeout(sound.apply, 400);
    }
  };
  ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function(type) {
    // After the event's other listeners (SDL's own resumes the audio once, wanted or not).
    window.addEventListener(type, function() { setTimeout(sound.apply, 0); }, {capture: true, passive: true});
  });
})();

// Text for the game's fields goes through a hidden text area (index.html), focused while a field is
// open: a phone's keyboard, an input method's composed words and pasted text all arrive there as input
// events. The keys themselves (Backspace, Return, Escape, arrows) still reach SDL, as every key does.
(function() {
  var text = Module["lumoriaText"] = {wanted: false};
  var area = function() { return document.getElementById("text-entry"); };
  var send = function(value) {
    if (value && text.wanted && Module["calledRun"]) Module["ccall"]("lumoria_web_text", null, ["string"], [value]);
  };
  text.want = function(on) {
    text.wanted = on;
    var a = area();
    if (!a) return;
    if (on) {
      a.value = "";
      a.focus({preventScroll: true});
    } else if (document.activeElement === a) {
      a.blur();
      if (Module["canvas"]) Module["canvas"].focus({preventScroll: true});
    }
  };
  var wire = function() {
    var a = area();
    if (!a) return;
    // SDL would type the character too: the input event below is the one that counts.
    a.addEventListener("keypress", function(e) { e.stopPropagation(); });
    a.addEventListener("keydown", function(e) {
      var k = (e.key || "").toLowerCase();
      // Paste shortcuts are the browser's to carry out (SDL would swallow them): it fires "paste".
      if (((e.ctrlKey || e.metaKey) && k === "v") || (e.shiftKey && k === "insert")) e.stopPropagation();
    });
    a.addEventListener("paste", function(e) {
      e.preventDefault();
      var data = e.clipboardData || window.clipboardData;
      send(data ? data.getData("text") : "");
    });
    a.addEventListener("compositionend", function(e) {
      send(e.data);
      a.value = "";
    });
    a.addEventListener("input", function(e) {
      if (e.isComposing) return;  // the composed word comes whole at compositionend
      var type = e.inputType || "insertText";
      if (type === "insertText" || type === "insertReplacementText") send(e.data != null ? e.data : a.value);
      // A phone keyboard's backspace on the empty area: SDL had no key for it.
      else if (type === "deleteContentBackward" && Module["calledRun"]) Module["_lumoria_web_backspace"]();
      a.value = "";
    });
  };
  if (document.readyState === "loading") document.addEventListener("DOMContentLoaded", wire);
  else wire();
  // A phone shows its keyboard only for a focus within a touch: the next touch focuses it again.
  window.addEventListener("touchend", function() {
    var a = area();
    if (text.wanted && a && document.activeElement !== a) a.focus({preventScroll: true});
  }, {capture: true, passive: true});
})();

Module["lumoria"] = {
  // Runs automation commands (one a line, as lumoria --script reads them); {code, error}.
  run: function(script) {
    var code = Module["ccall"]("lumoria_web_run_script", "number", ["string"], [script]);
    return {code: code, error: Module["UTF8ToString"](Module["_lumoria_web_script_error"]())};
  },
  dump: function() { return JSON.parse(Module["UTF8ToString"](Module["_lumoria_web_dump"]())); },
  // "" and 0 until the program runs.
  scene: function() { return Module["calledRun"] ? Module["UTF8ToString"](Module["_lumoria_web_scene"]()) : ""; },
  frame: function() { return Module["calledRun"] ? Module["_lumoria_web_frame"]() : 0; },
  storagePending: function() {
    var s = Module["lumoriaStorage"];
    return !!(s && (s.syncing || s.dirty || s.scheduled));
  },
};
