// The store of the game's log directory in the browser. The game writes its CSV files to a plain
// in-memory directory; this module loads them from IndexedDB (an IDBFS mount of its own) before
// the game's first frame and saves them back after every write (the game calls
// Module.trivaneLogStorage).
//
// - Only one tab of the site writes at a time (a Web Lock held for the tab's life); another tab
//   waits and tells its page so, and begins once the first tab has closed.
// - A save to IndexedDB is asynchronous and a closing tab does not finish it, so every write,
//   and every hiding of the page, is also copied synchronously to localStorage: the bytes each
//   file has beyond what IndexedDB holds. The next visit appends those bytes where IndexedDB
//   lacks them.
// - A load that fails, or has not answered within the time limit, leaves the stored files
//   alone: this visit's rows then stay in the tab and nothing is ever saved over the store.
// - A failed or throwing save is retried later; "busy" is cleared in every case. A save that
//   never answers (IDBFS does not call back when a full store aborts its transaction) counts as
//   failed after a time limit. The page is told once when saves begin to fail, and again when
//   one succeeds after that.
//
// The page sees Module.trivaneLogSync ({busy, again}), Module.trivaneLogSaves (finished
// saves), Module.trivaneStorageState and a "trivane-storage" window event whose detail.state is
// "waiting" (another tab has the game), "loading", "saved" (stored files in place, or saving
// again after failures), "local" (no store this visit; detail.reason says why) or "unsaved"
// (saves are failing, the store may be full; the rows stay in the tab and in localStorage).
const STORE_DIR = "/trivane_store";
const MIRROR_KEY = "trivane.unsaved-log-bytes";
const LOCK_NAME = "trivane-log-writer";
const DEFAULT_LOAD_LIMIT_MS = 8000;
const DEFAULT_SAVE_LIMIT_MS = 15000;

const game = () => globalThis.Module;
const fs = () => globalThis.Module.FS;

let logDir = null;
let saving = false;
// Bytes of each file that IndexedDB is known to hold (file name -> length).
let stored = {};
let retries = 0;
let retryTimer = null;
// Whether the last save failed (the page has been told), and the number of the running save.
let failing = false;
let saveNumber = 0;

function syncState() {
  const module = game();
  return module.trivaneLogSync || (module.trivaneLogSync = {busy: false, again: false});
}

// Tells the page; the load's states are also kept in Module.trivaneStorageState.
function announce(state, reason) {
  if (state !== "unsaved") game().trivaneStorageState = state;
  try {
    window.dispatchEvent(new CustomEvent("trivane-storage", {detail: {state, reason: reason || ""}}));
  } catch (e) {
  }
}

function fileNames(dir) {
  const names = [];
  try {
    const FS = fs();
    for (const name of FS.readdir(dir)) {
      if (name !== "." && name !== ".." && FS.isFile(FS.stat(dir + "/" + name).mode)) names.push(name);
    }
  } catch (e) {
  }
  return names;
}

function readBytes(path) {
  try {
    return fs().readFile(path);
  } catch (e) {
    return new Uint8Array(0);
  }
}

// Bytes <-> a string of one char per byte, which localStorage keeps as it is.
function bytesToText(bytes) {
  const parts = [];
  for (let i = 0; i < bytes.length; i += 8192) {
    parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 8192)));
  }
  return parts.join("");
}

function textToBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}

function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// Writes what IndexedDB does not hold yet to localStorage, synchronously; removes the entry
// when IndexedDB holds everything.
function mirror() {
  if (!saving || logDir === null) return;
  const files = {};
  let any = false;
  for (const name of fileNames(logDir)) {
    const bytes = readBytes(logDir + "/" + name);
    let base = stored[name] || 0;
    if (bytes.length < base) base = 0;
    if (bytes.length > base) {
      files[name] = {base, tail: bytesToText(bytes.subarray(base))};
      any = true;
    }
  }
  try {
    if (any) localStorage.setItem(MIRROR_KEY, JSON.stringify({files}));
    else localStorage.removeItem(MIRROR_KEY);
  } catch (e) {
  }
}

// Appends the bytes of the localStorage copy that the loaded files lack; true when any were.
function restoreMirror() {
  let entry = null;
  try {
    entry = JSON.parse(localStorage.getItem(MIRROR_KEY) || "null");
  } catch (e) {
  }
  if (!entry || typeof entry.files !== "object" || entry.files === null) return false;
  let changed = false;
  for (const name of Object.keys(entry.files)) {
    const item = entry.files[name];
    if (!item || typeof item.tail !== "string" || name.indexOf("/") >= 0) continue;
    const path = logDir + "/" + name;
    const have = readBytes(path);
    const tail = textToBytes(item.tail);
    const base = typeof item.base === "number" ? item.base : 0;
    let missing = tail;
    if (have.length >= base) {
      // The part of the tail that IndexedDB already got before the tab closed.
      const held = Math.min(have.length - base, tail.length);
      if (sameBytes(have.subarray(base, base + held), tail.subarray(0, held))) missing = tail.subarray(held);
    }
    if (missing.length === 0) continue;
    const joined = new Uint8Array(have.length + missing.length);
    joined.set(have, 0);
    joined.set(missing, have.length);
    fs().writeFile(path, joined);
    changed = true;
  }
  return changed;
}

function scheduleRetry() {
  if (retryTimer !== null) return;
  const delay = Math.min(30000, 1000 * Math.pow(2, retries));
  retries++;
  retryTimer = setTimeout(() => {
    retryTimer = null;
    save();
  }, delay);
}

// One save at a time: IDBFS compares the whole tree on each sync, so saves asked for while
// one runs become a single save afterwards.
function save() {
  const sync = syncState();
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
  const lengths = {};
  const number = ++saveNumber;
  let limit = null;
  // The end of this save, once: a late answer of a save already given up is ignored.
  const finish = (ok) => {
    if (number !== saveNumber || !sync.busy) return;
    clearTimeout(limit);
    sync.busy = false;
    if (!ok) {
      if (!failing) {
        failing = true;
        announce("unsaved");
      }
      scheduleRetry();
      return;
    }
    retries = 0;
    stored = lengths;
    if (failing) {
      failing = false;
      announce("saved");
    }
    game().trivaneLogSaves = (game().trivaneLogSaves || 0) + 1;
    mirror();
    if (sync.again) save();
  };
  try {
    const FS = fs();
    for (const name of fileNames(logDir)) {
      const bytes = readBytes(logDir + "/" + name);
      const copy = STORE_DIR + "/" + name;
      // Only a file that changed is written: IDBFS stores again every file whose time moved.
      // (A copy written by a save that then failed keeps its newer time, so it is stored.)
      if (!sameBytes(bytes, readBytes(copy))) FS.writeFile(copy, bytes);
      lengths[name] = bytes.length;
    }
    limit = setTimeout(() => finish(false), game().trivaneSaveLimitMs || DEFAULT_SAVE_LIMIT_MS);
    FS.syncfs(false, (error) => finish(!error));
  } catch (e) {
    finish(false);
  }
}

// Loads the store into the log directory, within the time limit, then calls ready.
function load(ready) {
  let finished = false;
  let timer = null;
  const finish = (ok, reason) => {
    if (finished) return;
    finished = true;
    clearTimeout(timer);
    if (ok) {
      for (const name of fileNames(STORE_DIR)) {
        const bytes = readBytes(STORE_DIR + "/" + name);
        fs().writeFile(logDir + "/" + name, bytes);
        stored[name] = bytes.length;
      }
      saving = true;
      let restored = false;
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
  const limit = game().trivaneLoadLimitMs || DEFAULT_LOAD_LIMIT_MS;
  timer = setTimeout(() => finish(false, "timeout"), limit);
  announce("loading");
  try {
    if (typeof indexedDB === "undefined" || indexedDB === null) throw new Error("no IndexedDB");
    const FS = fs();
    try {
      FS.mkdir(STORE_DIR);
    } catch (e) {
    }
    FS.mount(FS.filesystems.IDBFS, {}, STORE_DIR);
    FS.syncfs(true, (error) => finish(!error, error ? "failed" : ""));
  } catch (e) {
    finish(false, "failed");
  }
}

// The writer's lock, asked for as the page starts, so that by the game's first screen the page
// knows whether another tab has the game ("waiting" is announced then). Settles once this tab
// holds the lock (until the tab closes), or at once where there are no locks or they fail.
let lockHeld = Promise.resolve();

function askForLock() {
  const locks = typeof navigator !== "undefined" && navigator.locks;
  if (!locks || typeof locks.request !== "function") return Promise.resolve();
  return new Promise((held) => {
    const hold = () => {
      held();
      return new Promise(() => {});
    };
    try {
      locks.request(LOCK_NAME, {ifAvailable: true}, (lock) => {
        if (lock) return hold();
        announce("waiting");
        locks.request(LOCK_NAME, hold).catch(held);
        return undefined;
      }).catch(held);
    } catch (e) {
      held();
    }
  });
}

// Mounts nothing over the game's directory itself; loads once this tab has the writer's lock.
function mount(dir, ready) {
  logDir = dir;
  try {
    fs().mkdirTree(dir);
  } catch (e) {
  }
  lockHeld.then(() => load(ready));
}

// Called after each write of the game: the copy to localStorage now, the save after it.
function persist() {
  try {
    mirror();
  } catch (e) {
  }
  save();
}

// Gives the game (through Module) the storage of its log directory.
export function installLogStorage(module) {
  module.trivaneLogStorage = {mount, persist, mirror, save};
  lockHeld = askForLock();
}

// A page that is hidden, or goes away, copies the logs to localStorage at once; IndexedDB may
// not get them before the tab is gone.
export function mirrorOnHide() {
  const mirrorNow = () => {
    try {
      mirror();
    } catch (e) {
    }
  };
  window.addEventListener("pagehide", mirrorNow);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") mirrorNow();
  });
}

// The log folder and the paths of every file in it, as the store keeps them; null before the
// game has mounted it.
export function logFolderFiles() {
  if (logDir === null) return null;
  return {folder: logDir, files: fileNames(logDir).map((name) => logDir + "/" + name)};
}
