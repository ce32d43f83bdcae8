// The page's side of Lumoria, bundled into lumoria.js before the program.
//
// - The data folder /data lives in IndexedDB: loaded before main, and every change written back at
//   once (a message that reports a save waits until the write is done).
// - Sound may start only after the player's first touch, click or key (the browsers' rule).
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
      if (storage.dirty) flush();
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

(function() {
  var unlock = function() {
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
  };
  ["pointerdown", "touchend", "mousedown", "keydown"].forEach(function(type) {
    window.addEventListener(type, unlock, {capture: true, passive: true});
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
