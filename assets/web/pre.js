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
