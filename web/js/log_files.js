// The game's log files for the page's buttons: their paths as the game names them (its facts),
// with the numbered files beside them, their bytes, the device's id and downloads of them.
const game = () => globalThis.Module;
const fs = () => globalThis.Module.FS;

function fileExists(path) {
  const module = game();
  try {
    return !!module && !!module.FS && module.FS.analyzePath(path).exists;
  } catch (e) {
    return false;
  }
}

// The file's bytes from the game's files; null when it is not there.
export function fileBytes(path) {
  if (!fileExists(path)) return null;
  try {
    return fs().readFile(path);
  } catch (e) {
    return null;
  }
}

// The log files as the game names them: the session file and every version of the trial log,
// the current one last. None until the game has given its facts.
let sessionPath = null;
let trialPaths = [];
// The file beside the logs that names this device; null until the game has given its facts.
let deviceIdPath = null;

// Takes the names of the log files from the game's facts.
export function setLogFiles(facts) {
  const inFolder = (name) => facts.logFolder + "/" + name;
  sessionPath = inFolder(facts.sessionFile);
  trialPaths = (Array.isArray(facts.trialLogs) ? facts.trialLogs : []).map((log) => inFolder(log.file));
  deviceIdPath = inFolder("device_id.txt");
}

// The file and those of its numbered siblings that exist: the game writes rows to
// `<name>.2.csv`, `<name>.3.csv`, ... when a file's first line is another header.
function withNumberedSiblings(path) {
  const dot = path.lastIndexOf(".");
  const files = [];
  for (let n = 1; ; n++) {
    const candidate = n === 1 ? path : path.slice(0, dot) + "." + n + path.slice(dot);
    if (!fileExists(candidate)) {
      // The file itself may be missing while a sibling made earlier is there.
      if (n === 1) continue;
      return files;
    }
    files.push(candidate);
  }
}

// The session file and its numbered siblings that exist.
export function sessionFiles() {
  return sessionPath === null ? [] : withNumberedSiblings(sessionPath);
}

// The newest trial log that exists, with its numbered siblings; empty when there is none.
export function currentTrialFiles() {
  for (let i = trialPaths.length - 1; i >= 0; i--) {
    const files = withNumberedSiblings(trialPaths[i]);
    if (files.length > 0) return files;
  }
  return [];
}

// Every log file that exists: the session file and every version of the trial log, each with
// its numbered siblings, and the device id file.
export function allRecordFiles() {
  const files = [...sessionFiles(), ...trialPaths.flatMap(withNumberedSiblings)];
  if (deviceIdPath !== null && fileExists(deviceIdPath)) files.push(deviceIdPath);
  return files;
}

// This device's id as the game keeps it beside the logs; null when there is none.
export function deviceId() {
  const bytes = deviceIdPath === null ? null : fileBytes(deviceIdPath);
  const id = bytes ? new TextDecoder().decode(bytes).trim() : "";
  return /^[a-z0-9]{12}$/.test(id) ? id : null;
}

// Hands each file to the browser as a download of its very bytes; false when none is there.
export function downloadFiles(paths) {
  let any = false;
  for (const path of paths) {
    const bytes = fileBytes(path);
    if (!bytes) continue;
    const url = URL.createObjectURL(new Blob([bytes], {type: "text/csv;charset=utf-8"}));
    const link = document.createElement("a");
    link.href = url;
    link.download = path.split("/").pop();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    any = true;
  }
  return any;
}

