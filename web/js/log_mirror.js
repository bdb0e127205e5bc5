// The copy in localStorage of the log files' bytes that IndexedDB does not hold yet, written
// synchronously so that a tab that closes or crashes before a save has finished loses nothing.
//
// The game names the files it only appends to (the session file, the trial logs and their
// numbered siblings): of these the copy keeps the bytes beyond what IndexedDB holds, and the next
// visit appends them. Every other file (the journal of the open session, the device id) is
// replaced whole by the game, so the copy keeps it whole and the next visit puts it back whole:
// the bytes of a journal that grew from "9" to "10" are not a tail of the old one.
const MIRROR_KEY = "trivane.unsaved-log-bytes";

// The names of the files the game only appends to.
let appended = [];

// Takes the game's names of the files it only appends to.
export function setAppendedFiles(names) {
  appended = Array.isArray(names) ? names.filter((name) => typeof name === "string") : [];
}

// Whether the game only appends to the file: one it named, or a numbered sibling of one
// (`<stem>.2<ext>`, `<stem>.3<ext>`, ...).
export function isAppended(name) {
  return appended.some((file) => {
    if (name === file) return true;
    const dot = file.lastIndexOf(".");
    const stem = file.slice(0, dot) + ".";
    const ext = file.slice(dot);
    if (!name.startsWith(stem) || !name.endsWith(ext)) return false;
    return /^[0-9]+$/.test(name.slice(stem.length, name.length - ext.length));
  });
}

// Bytes <-> a string of one char per byte, which localStorage keeps as it is.
export function bytesToText(bytes) {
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

export function sameBytes(a, b) {
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

// What IndexedDB holds of a file once it has stored `bytes`: the length of a file the game
// appends to, a copy of any other.
export function heldOf(name, bytes) {
  return isAppended(name) ? bytes.length : bytes.slice();
}

// Writes to localStorage what IndexedDB does not hold of the files ({name: bytes}), given what
// it holds ({name: heldOf(...)}); removes the copy when it holds everything.
export function writeMirror(files, held) {
  const copy = {};
  let any = false;
  for (const name of Object.keys(files)) {
    const bytes = files[name];
    const have = held[name];
    if (!isAppended(name)) {
      if (have instanceof Uint8Array && sameBytes(have, bytes)) continue;
      copy[name] = {whole: bytesToText(bytes)};
      any = true;
      continue;
    }
    let base = typeof have === "number" ? have : 0;
    if (bytes.length < base) base = 0;
    if (bytes.length > base) {
      copy[name] = {base, tail: bytesToText(bytes.subarray(base))};
      any = true;
    }
  }
  try {
    if (any) localStorage.setItem(MIRROR_KEY, JSON.stringify({files: copy}));
    else localStorage.removeItem(MIRROR_KEY);
  } catch (e) {
  }
}

// The bytes a file should have after the copy in localStorage is put back on `have`; null when
// it needs none.
function restored(name, item, have) {
  if (typeof item.whole === "string") {
    const whole = textToBytes(item.whole);
    return sameBytes(have, whole) ? null : whole;
  }
  if (typeof item.tail !== "string") return null;
  const tail = textToBytes(item.tail);
  const base = typeof item.base === "number" ? item.base : 0;
  // A tail of a file replaced whole (a copy left by an older page) would not fit the file.
  if (base > 0 && !isAppended(name)) return null;
  let missing = tail;
  if (have.length >= base) {
    // The part of the tail that IndexedDB already got before the tab closed.
    const held = Math.min(have.length - base, tail.length);
    if (sameBytes(have.subarray(base, base + held), tail.subarray(0, held))) missing = tail.subarray(held);
  }
  if (missing.length === 0) return null;
  const joined = new Uint8Array(have.length + missing.length);
  joined.set(have, 0);
  joined.set(missing, have.length);
  return joined;
}

// Puts the copy in localStorage back on the loaded files: the missing tail of a file the game
// appends to, any other file whole. readBytes(name) gives a file's bytes (empty when absent),
// writeBytes(name, bytes) replaces it. True when any file changed.
export function restoreMirror(readBytes, writeBytes) {
  let entry = null;
  try {
    entry = JSON.parse(localStorage.getItem(MIRROR_KEY) || "null");
  } catch (e) {
  }
  if (!entry || typeof entry.files !== "object" || entry.files === null) return false;
  let changed = false;
  for (const name of Object.keys(entry.files)) {
    const item = entry.files[name];
    if (!item || name.indexOf("/") >= 0) continue;
    const bytes = restored(name, item, readBytes(name));
    if (bytes === null) continue;
    writeBytes(name, bytes);
    changed = true;
  }
  return changed;
}
