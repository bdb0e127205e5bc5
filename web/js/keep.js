// Keeping this device's records over time: asks the browser to keep the site's storage once the
// first row has been saved (Safari deletes a site's storage after seven days without a visit
// unless it is kept or on the home screen), and, on the start screen and the results page, tells
// the carer calmly where the records may be deleted and when the last copy of them is old.
import { currentTrialFiles, sessionFiles } from "./log_files.js";
import { ui } from "./ui.js";

const ADVICE = "이 브라우저는 오래 쓰지 않으면 기록을 지울 수 있습니다. 홈 화면에 추가하고, 가끔 '이 기기 기록 모두 내려받기'로 사본을 받아 두세요.";
const REMINDER = "마지막으로 기록 사본을 받은 지 7일이 넘었습니다.";
const LAST_COPY_KEY = "trivane.last-records-copy";
const COPY_DUE_MS = 7 * 24 * 60 * 60 * 1000;

// Whether the browser keeps the storage: null until it has answered; false without the API.
let kept = null;
// Whether this visit has asked already (at most once, and never before a row is saved).
let asked = false;

const storageApi = () => (typeof navigator !== "undefined" && navigator.storage) || null;
const hasRows = () => sessionFiles().length > 0 || currentTrialFiles().length > 0;

// The time of the last download of all records, remembered in localStorage; null when none.
function lastCopyAt() {
  try {
    const at = Number(localStorage.getItem(LAST_COPY_KEY));
    return at > 0 ? at : null;
  } catch (e) {
    return null;
  }
}

// Remembers that all records were just downloaded.
export function noteCopy() {
  try {
    localStorage.setItem(LAST_COPY_KEY, String(Date.now()));
  } catch (e) {
  }
  refreshKeep();
}

// Shows or hides the lines (and the start screen's download) for what is known now.
export function refreshKeep() {
  const rows = hasRows();
  const mayDelete = kept === false;
  const last = lastCopyAt();
  const due = rows && last !== null && Date.now() - last > COPY_DUE_MS;
  const line = [due ? REMINDER : "", rows && mayDelete ? ADVICE : ""].filter((part) => part !== "").join(" ");
  ui.keepNote.textContent = line;
  ui.keepNote.hidden = line === "";
  ui.keepDownloadButton.hidden = line === "";
  ui.reportKeepNote.hidden = !mayDelete;
}

function answered(value) {
  kept = value === true;
  refreshKeep();
}

// Asks the browser once, on the start screen (a browser may ask the carer, never during play),
// once a row has been saved and the storage is not kept yet.
function askWhenCalm() {
  if (asked || kept !== false || ui.menu.hidden || !hasRows()) return;
  const storage = storageApi();
  if (!storage || typeof storage.persist !== "function") return;
  asked = true;
  Promise.resolve()
    .then(() => storage.persist())
    .then(answered, () => answered(false));
}

// Learns what the browser does with the storage (without asking) and connects the start
// screen's download; `downloadAll` downloads all records of this device.
export function connectKeep(downloadAll) {
  ui.keepDownloadButton.addEventListener("click", downloadAll);
  window.addEventListener("trivane-log-saved", askWhenCalm);
  new MutationObserver(() => {
    refreshKeep();
    askWhenCalm();
  }).observe(ui.menu, {attributes: true, attributeFilter: ["hidden"]});
  const storage = storageApi();
  if (!storage || typeof storage.persisted !== "function") {
    answered(false);
    return;
  }
  Promise.resolve()
    .then(() => storage.persisted())
    .then(answered, () => answered(false))
    .then(askWhenCalm);
}
