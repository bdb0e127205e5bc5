// The records on the start screen: the downloads of the two logs (each with the numbered files
// that took rows under another header), the results page made from them with two zips to
// download (all of this device's records, and the researchers' dataset), and the notes on
// storage and connection.
import { networkDown, watchConnection } from "./connection.js";
import { allRecordFiles, currentTrialFiles, deviceId, downloadFiles, fileBytes, sessionFiles } from "./log_files.js";
import { logFolderFiles } from "./log_store.js";
import { connectKeep, noteCopy, refreshKeep } from "./keep.js";
import { chooserShown, focusList } from "./chooser.js";
import { hasShownScreen } from "./render.js";
import { canvas, ui } from "./ui.js";

const STORAGE_NOTES = {
  local: "저장된 기록을 불러오지 못했습니다. 이번 기록은 이 탭에만 남습니다. 마치신 뒤 기록을 내려받아 두세요.",
  unsaved: "이 기기의 저장 공간이 부족해 기록을 아직 저장하지 못했습니다. 기록은 이 탭에 남아 있고, 공간이 생기면 이어서 저장합니다.",
};
const WAITING_TEXT = "Trivane이 다른 탭에서 이미 열려 있습니다. 그 탭에서 이어서 해 주세요. 그 탭을 닫으시면 여기에서 시작합니다.";

let reportUrl = null;

// Shows the buttons of the logs that exist.
export function refreshRecords() {
  const sessions = sessionFiles().length > 0;
  const trials = currentTrialFiles().length > 0;
  ui.downloadButton.hidden = !sessions;
  ui.trialDownloadButton.hidden = !trials;
  ui.reportButton.hidden = !(sessions || trials);
  ui.records.hidden = !(sessions || trials);
  if (sessions || trials) ui.storageRetryButton.hidden = true;
  refreshKeep();
}

function download(paths, button) {
  if (!downloadFiles(paths)) {
    refreshRecords();
    return;
  }
  button.focus({preventScroll: true});
}

// The results page and the dataset come from a program of their own (trivane-report.js and its
// wasm), imported the first time either is asked for, so the game's start never downloads or
// compiles them; null when it cannot be had.
let reportProgram = null;
function loadReportProgram() {
  reportProgram ??= import("../trivane-report.js")
    .then((made) => made.default())
    .catch((e) => {
      console.warn(e);
      reportProgram = null;
      return null;
    });
  return reportProgram;
}

// Runs use(program, folder) on the report program holding a copy of the game's log folder as
// it is now, and drops the copy after; null when the program or the copy cannot be had, or use
// fails.
async function withReportLogs(use) {
  const logs = logFolderFiles();
  if (logs === null) return null;
  const program = await loadReportProgram();
  if (!program) return null;
  const copied = [];
  try {
    program.FS.mkdirTree(logs.folder);
    for (const path of logs.files) {
      const bytes = fileBytes(path);
      if (!bytes) continue;
      program.FS.writeFile(path, bytes);
      copied.push(path);
    }
    return use(program, logs.folder);
  } catch (e) {
    console.warn(e);
    return null;
  } finally {
    for (const path of copied) {
      try {
        program.FS.unlink(path);
      } catch (e) {
      }
    }
  }
}

// The same page as the desktop report program, made from the stored logs.
function reportHtml() {
  return withReportLogs((program, folder) => {
    const pointer = program.ccall("trivane_report_html", "number", ["string"], [folder]);
    return pointer ? program.UTF8ToString(pointer) : null;
  });
}

// Today's local date, YYYY-MM-DD, as the logs write their dates.
function localDate() {
  const now = new Date();
  const two = (n) => String(n).padStart(2, "0");
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())}`;
}

// The dataset that the report program writes from the stored logs into its own files, zipped
// by zipSync in one folder of the zip's own name; null when it could not be written.
function datasetZip(name, zipSync) {
  return withReportLogs((program, folder) => {
    const pointer = program.ccall("trivane_export_dataset", "number", ["string"], [folder]);
    if (!pointer) return null;
    const files = {};
    const add = (dir, into) => {
      for (const entry of program.FS.readdir(dir)) {
        if (entry === "." || entry === "..") continue;
        const path = `${dir}/${entry}`;
        if (program.FS.isDir(program.FS.stat(path).mode)) add(path, `${into}${entry}/`);
        else files[`${into}${entry}`] = program.FS.readFile(path);
      }
    };
    add(program.UTF8ToString(pointer), `${name}/`);
    return zipSync(files);
  });
}

// The zip library, fetched on the first zip only (the service worker keeps it offline), so the
// page starts without it; null when it cannot be had.
async function zipLibrary() {
  try {
    return await import("./fflate.js");
  } catch (e) {
    console.warn(e);
    return null;
  }
}

// Hands the bytes to the browser as a download of the given name.
function saveZip(zip, fileName) {
  const url = URL.createObjectURL(new Blob([zip], {type: "application/zip"}));
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

async function downloadDataset() {
  const name = `trivane-dataset-${localDate()}`;
  const fflate = await zipLibrary();
  const zip = fflate && (await datasetZip(name, fflate.zipSync));
  if (zip) saveZip(zip, `${name}.zip`);
}

// Every log file of this device and its id file, in one folder named by the device, for a carer
// to drop into the folder that trivane-report reads with the other devices' logs.
async function downloadAllRecords() {
  const files = allRecordFiles();
  if (files.length === 0) return;
  const name = `trivane-records-${deviceId() ?? localDate()}`;
  const fflate = await zipLibrary();
  if (!fflate) return;
  const entries = {};
  for (const path of files) {
    const bytes = fileBytes(path);
    if (bytes) entries[`${name}/${path.split("/").pop()}`] = bytes;
  }
  try {
    saveZip(fflate.zipSync(entries), `${name}.zip`);
    noteCopy();
  } catch (e) {
    console.warn(e);
  }
}

// Gives the keyboard back to the screen: on the start screen 시작하기 takes it, never the game
// area under the menu; on the chooser its first player.
function focusScreen() {
  if (!ui.menu.hidden) ui.startButton.focus({preventScroll: true});
  else if (chooserShown()) focusList();
  else canvas.focus({preventScroll: true});
}

// Closes the results page and places the keyboard at once, ahead of the dialog's own close event.
function closeReport() {
  if (!ui.report.open) return;
  ui.report.close();
  focusScreen();
}

// The results page's frame, made the first time it is shown: a frame costs the page's start a
// window of its own.
function reportFrame() {
  const made = document.getElementById("report-frame");
  if (made) return made;
  const frame = document.createElement("iframe");
  frame.id = "report-frame";
  frame.title = "트리베인 기록 보고서";
  frame.setAttribute("sandbox", "allow-same-origin");
  // Esc closes the page also while the keyboard is inside it (scrolling it).
  frame.addEventListener("load", () => {
    try {
      const doc = frame.contentDocument;
      if (doc) doc.addEventListener("keydown", (e) => {
        if (e.key === "Escape") closeReport();
      });
    } catch (e) {
    }
  });
  ui.report.append(frame);
  return frame;
}

async function openReport() {
  const html = await reportHtml();
  if (html === null) {
    refreshRecords();
    return;
  }
  if (reportUrl) URL.revokeObjectURL(reportUrl);
  reportUrl = URL.createObjectURL(new Blob([html], {type: "text/html;charset=utf-8"}));
  reportFrame().src = reportUrl;
  if (!ui.report.open) ui.report.showModal();
  ui.reportClose.focus();
}

// While another tab has the game, its notice covers whatever this tab shows, and nothing under
// it takes a press or the keyboard.
function coverScreen(covered) {
  for (const element of ui.loading.parentElement.children) {
    if (element !== ui.loading) element.inert = covered;
  }
}

// The storage state last announced.
let lastState = "";

function showStorageState(e) {
  const state = e.detail && e.detail.state;
  if (state === "waiting") {
    ui.loadingText.textContent = WAITING_TEXT;
    ui.loading.classList.add("note", "waiting");
    ui.loading.hidden = false;
    coverScreen(true);
  } else if (state === "loading") {
    ui.loadingText.textContent = "불러오는 중…";
    ui.loading.classList.remove("note");
    if (ui.loading.classList.contains("waiting")) {
      // The other tab has closed: a screen the game drew meanwhile is uncovered.
      ui.loading.classList.remove("waiting");
      coverScreen(false);
      if (hasShownScreen()) {
        ui.loading.hidden = true;
        focusScreen();
      }
    }
  }
  // The kept records come in behind the first screen: the record buttons follow once the load
  // has finished (each payload refreshes them after that).
  if (lastState === "loading" && (state === "saved" || state === "local")) refreshRecords();
  lastState = state;
  const note = STORAGE_NOTES[state] || "";
  ui.storageNote.textContent = note;
  ui.storageNote.hidden = note === "";
  // Opening the store again means a new page; offered only while this tab holds no rows of its own.
  ui.storageRetryButton.hidden = !(state === "local" && sessionFiles().length === 0 && currentTrialFiles().length === 0);
}

function showConnection() {
  ui.offlineNote.hidden = !networkDown();
}

// Connects the record buttons, the results page and the notes.
export function connectRecords() {
  ui.downloadButton.addEventListener("click", () => download(sessionFiles(), ui.downloadButton));
  ui.trialDownloadButton.addEventListener("click", () => download(currentTrialFiles(), ui.trialDownloadButton));

  window.addEventListener("trivane-storage", showStorageState);
  watchConnection(showConnection);
  showConnection();

  ui.storageRetryButton.addEventListener("click", () => location.reload());
  ui.reportButton.addEventListener("click", openReport);
  ui.reportClose.addEventListener("click", closeReport);
  ui.datasetButton.addEventListener("click", downloadDataset);
  ui.recordsZipButton.addEventListener("click", downloadAllRecords);
  connectKeep(downloadAllRecords);
  ui.report.addEventListener("close", () => {
    const frame = document.getElementById("report-frame");
    if (frame) frame.src = "about:blank";
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    reportUrl = null;
    focusScreen();
  });
}
