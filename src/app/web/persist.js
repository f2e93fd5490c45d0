// The game's data folder on the browser's persistent storage (IndexedDB through the emscripten
// file system): read in before main runs, and written out whenever the game asks (after each
// change to the preference store, and when the page is hidden), one write at a time.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('persist');
  FS.syncfs(true, function (err) {
    if (err) console.error('groundworks: the stored progress could not be read: ' + err);
    removeRunDependency('persist');
  });
});

Module['storeFlushes'] = 0;
var flushing = false, flushAgain = false;
// Whether every flush asked for has been written (a test reloads the page once it is).
Module['storeFlushed'] = function () {
  return !flushing && !flushAgain;
};
Module['gwFlushStore'] = function () {
  if (flushing) {
    flushAgain = true;
    return;
  }
  flushing = true;
  FS.syncfs(false, function (err) {
    flushing = false;
    if (err) console.error('groundworks: progress could not be stored: ' + err);
    else Module['storeFlushes']++;
    if (flushAgain) {
      flushAgain = false;
      Module['gwFlushStore']();
    }
  });
};
