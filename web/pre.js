// The page's side of the game, run before it: the data folder on IndexedDB, loaded before the
// game starts and copied back after saves; one game per browser profile; the back gesture.
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  // The game keeps its data in $XDG_DATA_HOME/glimmerlo: here /data, the IndexedDB folder.
  ENV.XDG_DATA_HOME = "/data";
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("glimmerlo-data");
  FS.syncfs(true, function(error) {
    if (error) console.log("glimmerlo: the saved data could not be read: " + error);
    removeRunDependency("glimmerlo-data");
  });
});

// One copy to IndexedDB at a time; asks meanwhile make one more after it.
Module.glimmerloPersist = (function() {
  var running = false, again = false;
  var run = function() {
    running = true;
    again = false;
    FS.syncfs(false, function(error) {
      running = false;
      if (error) console.log("glimmerlo: the saved data could not be written: " + error);
      if (Module.onPersisted) Module.onPersisted(error);
      if (again) run();
    });
  };
  return function() {
    if (running) again = true;
    else run();
  };
})();

// Closing the tab: whatever is not yet copied goes now (the hidden event came first).
window.addEventListener("pagehide", function() {
  if (typeof FS !== "undefined" && FS.syncfs) Module.glimmerloPersist();
});

// The browser's back (a gesture or button) is the game's back key: one history entry is kept
// ahead of the page, and each back takes it and puts it again.
Module.preRun.push(function() {
  history.pushState({glimmerlo: true}, "");
  window.addEventListener("popstate", function() {
    history.pushState({glimmerlo: true}, "");
    if (Module._glimmerlo_back) Module._glimmerlo_back();
  });
});
