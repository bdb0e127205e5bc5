// Keeping the log directory of the browser build. The game writes its CSV files to a plain
// in-memory directory; this code loads them from IndexedDB (an IDBFS mount of its own) when the
// page opens and saves them back after every write.
//
// - Only one tab of the site writes at a time (a Web Lock held for the tab's life); another tab
//   waits and tells its page so, and begins once the first tab has closed.
// - A save to IndexedDB is asynchronous and a closing tab does not finish it, so every write is
//   also copied synchronously to localStorage: the bytes each file has beyond what IndexedDB
//   holds. The next visit appends those bytes where IndexedDB lacks them.
// - A load that fails, or has not answered within the time limit, leaves the stored files
//   alone: this visit's rows then stay in the tab and nothing is ever saved over the store.
// - A failed or throwing save is retried later; "busy" is cleared in every case.
//
// The page sees Module.trivaneLogSync ({busy, again}), Module.trivaneLogSaves (finished
// saves), Module.trivaneStorageState and a "trivane-storage" window event whose detail.state is
// "waiting" (another tab has the game), "loading", "saved" (stored files in place) or "local"
// (no store this visit; detail.reason says why).
var trivaneLogStorage = (function () {
  var STORE_DIR = "/trivane_store";
  var MIRROR_KEY = "trivane.unsaved-log-bytes";
  var LOCK_NAME = "trivane-log-writer";
  var DEFAULT_LOAD_LIMIT_MS = 8000;

  var logDir = null;
  var saving = false;
  // Bytes of each file that IndexedDB is known to hold (file name -> length).
  var stored = {};
  var retries = 0;
  var retryTimer = null;

  function syncState() {
    return Module.trivaneLogSync || (Module.trivaneLogSync = {busy: false, again: false});
  }

  function announce(state, reason) {
    Module.trivaneStorageState = state;
    try {
      window.dispatchEvent(new CustomEvent("trivane-storage", {detail: {state: state, reason: reason || ""}}));
    } catch (e) {
    }
  }

  function fileNames(dir) {
    var names = [];
    try {
      FS.readdir(dir).forEach(function (name) {
        if (name !== "." && name !== ".." && FS.isFile(FS.stat(dir + "/" + name).mode)) names.push(name);
      });
    } catch (e) {
    }
    return names;
  }

  function readBytes(path) {
    try {
      return FS.readFile(path);
    } catch (e) {
      return new Uint8Array(0);
    }
  }

  // Bytes <-> a string of one char per byte, which localStorage keeps as it is.
  function bytesToText(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 8192) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
    }
    return parts.join("");
  }

  function textToBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (var i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
    return true;
  }

  // Writes what IndexedDB does not hold yet to localStorage, synchronously; removes the entry
  // when IndexedDB holds everything.
  function mirror() {
    if (!saving || logDir === null) return;
    var files = {};
    var any = false;
    fileNames(logDir).forEach(function (name) {
      var bytes = readBytes(logDir + "/" + name);
      var base = stored[name] || 0;
      if (bytes.length < base) base = 0;
      if (bytes.length > base) {
        files[name] = {base: base, tail: bytesToText(bytes.subarray(base))};
        any = true;
      }
    });
    try {
      if (any) localStorage.setItem(MIRROR_KEY, JSON.stringify({files: files}));
      else localStorage.removeItem(MIRROR_KEY);
    } catch (e) {
    }
  }

  // Appends the bytes of the localStorage copy that the loaded files lack; true when any were.
  function restoreMirror() {
    var entry = null;
    try {
      entry = JSON.parse(localStorage.getItem(MIRROR_KEY) || "null");
    } catch (e) {
    }
    if (!entry || typeof entry.files !== "object" || entry.files === null) return false;
    var changed = false;
    Object.keys(entry.files).forEach(function (name) {
      var item = entry.files[name];
      if (!item || typeof item.tail !== "string" || name.indexOf("/") >= 0) return;
      var path = logDir + "/" + name;
      var have = readBytes(path);
      var tail = textToBytes(item.tail);
      var base = typeof item.base === "number" ? item.base : 0;
      var missing = tail;
      if (have.length >= base) {
        // The part of the tail that IndexedDB already got before the tab closed.
        var held = Math.min(have.length - base, tail.length);
        if (sameBytes(have.subarray(base, base + held), tail.subarray(0, held))) missing = tail.subarray(held);
      }
      if (missing.length === 0) return;
      var joined = new Uint8Array(have.length + missing.length);
      joined.set(have, 0);
      joined.set(missing, have.length);
      FS.writeFile(path, joined);
      changed = true;
    });
    return changed;
  }

  function scheduleRetry() {
    if (retryTimer !== null) return;
    var delay = Math.min(30000, 1000 * Math.pow(2, retries));
    retries++;
    retryTimer = setTimeout(function () {
      retryTimer = null;
      save();
    }, delay);
  }

  // One save at a time: IDBFS compares the whole tree on each sync, so saves asked for while
  // one runs become a single save afterwards.
  function save() {
    var sync = syncState();
    if (!saving) return;
    if (sync.busy) {
      sync.again = true;
      return;
    }
    if (retryTimer !== null) {
      clearTimeout(retryTimer);
      retryTimer = null;
    }
    sync.busy = true;
    sync.again = false;
    var lengths = {};
    try {
      fileNames(logDir).forEach(function (name) {
        var bytes = readBytes(logDir + "/" + name);
        var copy = STORE_DIR + "/" + name;
        // Only a file that changed is written: IDBFS stores again every file whose time moved.
        // (A copy written by a save that then failed keeps its newer time, so it is stored.)
        if (!sameBytes(bytes, readBytes(copy))) FS.writeFile(copy, bytes);
        lengths[name] = bytes.length;
      });
      FS.syncfs(false, function (error) {
        sync.busy = false;
        if (error) {
          scheduleRetry();
          return;
        }
        retries = 0;
        stored = lengths;
        Module.trivaneLogSaves = (Module.trivaneLogSaves || 0) + 1;
        mirror();
        if (sync.again) save();
      });
    } catch (e) {
      sync.busy = false;
      scheduleRetry();
    }
  }

  // Loads the store into the log directory, within the time limit, then calls ready.
  function load(ready) {
    var finished = false;
    var finish = function (ok, reason) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (ok) {
        fileNames(STORE_DIR).forEach(function (name) {
          var bytes = readBytes(STORE_DIR + "/" + name);
          FS.writeFile(logDir + "/" + name, bytes);
          stored[name] = bytes.length;
        });
        saving = true;
        var restored = false;
        try {
          restored = restoreMirror();
        } catch (e) {
        }
        announce("saved");
        // Restored bytes are saved at once; otherwise the store holds everything, and an old
        // copy in localStorage (of bytes that did reach IndexedDB) is dropped.
        if (restored) save();
        else mirror();
      } else {
        announce("local", reason);
      }
      ready();
    };
    var limit = Module.trivaneLoadLimitMs || DEFAULT_LOAD_LIMIT_MS;
    var timer = setTimeout(function () {
      finish(false, "timeout");
    }, limit);
    announce("loading");
    try {
      if (typeof indexedDB === "undefined" || indexedDB === null) throw new Error("no IndexedDB");
      try {
        FS.mkdir(STORE_DIR);
      } catch (e) {
      }
      FS.mount(IDBFS, {}, STORE_DIR);
      FS.syncfs(true, function (error) {
        finish(!error, error ? "failed" : "");
      });
    } catch (e) {
      finish(false, "failed");
    }
  }

  // Mounts nothing over the game's directory itself; waits for the writer's lock, then loads.
  function mount(dir, ready) {
    logDir = dir;
    var begun = false;
    var begin = function () {
      if (begun) return;
      begun = true;
      load(ready);
    };
    try {
      FS.mkdirTree(dir);
    } catch (e) {
    }
    var locks = typeof navigator !== "undefined" && navigator.locks;
    if (!locks || typeof locks.request !== "function") {
      begin();
      return;
    }
    var hold = function () {
      begin();
      // Held until the tab closes.
      return new Promise(function () {});
    };
    try {
      locks.request(LOCK_NAME, {ifAvailable: true}, function (lock) {
        if (lock) return hold();
        announce("waiting");
        locks.request(LOCK_NAME, hold).catch(begin);
        return undefined;
      }).catch(begin);
    } catch (e) {
      begin();
    }
  }

  Module.trivaneLogStorage = {mirror: mirror, save: save};
  return {
    mount: mount,
    // Called after each write of the game: the copy to localStorage now, the save after it.
    persist: function () {
      try {
        mirror();
      } catch (e) {
      }
      save();
    },
  };
})();
