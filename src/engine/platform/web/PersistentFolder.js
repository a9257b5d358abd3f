// The persistent data folder of a page: Emscripten's IndexedDB file system (IDBFS) at a path the host
// chooses, loaded before the game starts and written back after each change the engine reports
// (Engine::StorageChanged, after every settings write).
//
// Kill safety: a synchronisation writes every changed file of the folder in one IndexedDB transaction,
// which the browser commits whole or not at all, reading the files at one moment between two frames
// (the game runs on this thread, so no write is half done then; the web build's SQLite keeps no
// write-ahead log, so the settings database is then one self-contained file). A page closed or killed
// at any moment keeps the folder as the last finished synchronisation left it, losing at most the
// changes made since. One synchronisation runs at a time; changes reported meanwhile are written by one
// more afterwards.

// Mounts the folder at `path` and loads what the browser kept; `done(error)` is called once it is
// ready (error null), before the game may read its settings.
Module["molehopMountPersistentFolder"] = function (path, done) {
  FS.mkdirTree(path);
  FS.mount(IDBFS, {}, path);
  FS.syncfs(true, function (error) {
    if (!error) Module["molehopPersistentFolder"] = path;
    done(error || null);
  });
};

(function () {
  var running = false, again = false;
  Module["molehopSyncPersistentFolder"] = function () {
    if (!Module["molehopPersistentFolder"]) return;  // not mounted: a plain folder (Node.js, tests)
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (error) {
      running = false;
      if (error) err("The persistent data folder could not be saved to the browser: " + error);
      if (again) {
        again = false;
        Module["molehopSyncPersistentFolder"]();
      }
    });
  };
})();
