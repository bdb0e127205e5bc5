// The store of the game's log directory in the browser. The game writes its CSV files to a plain
// in-memory directory; this module loads them from IndexedDB (an IDBFS mount of its own) before
// the game's first frame and saves them back after every write (the game calls
// Module.trivaneLogStorage).
//
// - Only one tab of the site writes at a time (a Web Lock held for the tab's life); another tab
//   waits and tells its page so, and begins once the first tab has closed.
// - A save to IndexedDB is asynchronous and a closing tab does not finish it, so every write,
//   and every hiding of the page, is also copied synchronously to localStorage (log_mirror.js):
//   the bytes that the files the game appends to have beyond what IndexedDB holds, and every
//   other file whole. The next visit puts them back.
// - A store taken away under the tab (the site's data cleared, the database deleted) is noticed
//   when its connection closes or a save finds it closed: the tab opens a new one and saves
//   everything it holds there, with all of it copied to localStorage meanwhile.
// - A load that fails, or has not answered within the time limit, leaves the stored files
//   alone: this visit's rows then stay in the tab and nothing is ever saved over the store.
// - A failed or throwing save is retried later; "busy" is cleared in every case. A save that
//   never answers (IDBFS does not call back when a full store aborts its transaction) counts as
//   failed after a time limit. The page is told once when saves begin to fail, and again when
//   one succeeds after that.
//
// The page sees Module.trivaneLogSync ({busy, again}), Module.trivaneLogSaves (finished
// saves), a "trivane-log-saved" window event after each, Module.trivaneStorageState and a
// "trivane-storage" window event whose detail.state is "waiting" (another tab has the game),
// "loading", "saved" (stored files in place, or saving again after failures), "local" (no store
// this visit; detail.reason says why) or "unsaved" (saves are failing, the store may be full;
// the rows stay in the tab and in localStorage).
import { heldOf, restoreMirror, sameBytes, setAppendedFiles, writeMirror } from "./log_mirror.js";

const STORE_DIR = "/trivane_store";
const LOCK_NAME = "trivane-log-writer";
const DEFAULT_LOAD_LIMIT_MS = 8000;
const DEFAULT_SAVE_LIMIT_MS = 15000;

const game = () => globalThis.Module;
const fs = () => globalThis.Module.FS;

let logDir = null;
let saving = false;
// What IndexedDB is known to hold of each file (file name -> heldOf(...)).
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

// Writes what IndexedDB does not hold yet to localStorage, synchronously; removes the entry
// when IndexedDB holds everything.
function mirror() {
  if (!saving || logDir === null) return;
  const files = {};
  for (const name of fileNames(logDir)) files[name] = readBytes(logDir + "/" + name);
  writeMirror(files, stored);
}

// The store's open connection, as IDBFS keeps it; null before the first load or after a loss.
function storeConnection() {
  try {
    return fs().filesystems.IDBFS.dbs[STORE_DIR] || null;
  } catch (e) {
    return null;
  }
}

// Whether the connection was closed under the tab: it can no longer begin a transaction.
function connectionClosed(db) {
  try {
    db.transaction([fs().filesystems.IDBFS.DB_STORE_NAME], "readonly").abort();
    return false;
  } catch (e) {
    return e && e.name === "InvalidStateError";
  }
}

// The store is gone: IndexedDB holds nothing of the files. Its connection is dropped so that the
// next save opens a new database, the running save is given up, everything goes to localStorage
// and the save after it writes everything.
function storeLost() {
  const db = storeConnection();
  if (db !== null) {
    try {
      db.close();
    } catch (e) {
    }
    delete fs().filesystems.IDBFS.dbs[STORE_DIR];
  }
  stored = {};
  saveNumber++;
  syncState().busy = false;
  mirror();
  save();
}

// Listens on the store's connection for its loss: closed by the browser (the site's data
// cleared) or asked to close for the database's deletion.
const watched = new WeakSet();
function watchStore() {
  const db = storeConnection();
  if (db === null || watched.has(db)) return;
  watched.add(db);
  const lost = () => {
    if (storeConnection() === db) storeLost();
  };
  db.addEventListener("close", lost);
  db.addEventListener("versionchange", lost);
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
    const db = storeConnection();
    if (!ok && db !== null && connectionClosed(db)) {
      storeLost();
      return;
    }
    watchStore();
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
    try {
      window.dispatchEvent(new Event("trivane-log-saved"));
    } catch (e) {
    }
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
      lengths[name] = heldOf(name, bytes);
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
        stored[name] = heldOf(name, bytes);
      }
      saving = true;
      watchStore();
      let restored = false;
      try {
        restored = restoreMirror((name) => readBytes(logDir + "/" + name),
          (name, bytes) => fs().writeFile(logDir + "/" + name, bytes));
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
// `appended` names the files the game only appends to.
function mount(dir, ready, appended) {
  logDir = dir;
  setAppendedFiles(appended);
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
