// Runs inside the game's module, before main: the player's progress lives in /save, a folder kept in
// the browser's IndexedDB. It is read in before the game starts and written out after every save
// (the engine calls Module.persistFiles when a file has been written). When the browser keeps
// nothing (private mode, no room), the page says so once and the game plays on in memory.
(function () {
  if (typeof window === 'undefined') return;  // node: the tests' runs keep their files in memory
  var syncing = false, again = false;

  function failed(what, err) {
    if (Module.storageFailed) Module.storageFailed(what + ': ' + (err && err.message ? err.message : err));
  }

  Module.persistFiles = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) failed('progress could not be stored', err);
      else if (Module.onFilesStored) Module.onFilesStored();
      if (again) { again = false; Module.persistFiles(); }
    });
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir('/save');
    try {
      FS.mount(IDBFS, {}, '/save');
    } catch (e) {
      failed('no lasting storage', e);
      return;
    }
    addRunDependency('saved progress');
    FS.syncfs(true, function (err) {
      if (err) failed('saved progress could not be read', err);
      removeRunDependency('saved progress');
    });
  });
})();
