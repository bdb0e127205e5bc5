// Start-up of Trivane's browser page. The game draws the board and the pile buttons on the
// canvas; this page shows the menu, the heads-up lines, the right/wrong message, the dialogs and
// the texts of the trial screen, and hands its button presses to the game as actions. This
// module wires the others together, gives the game its Module, takes the game's facts (its
// surface size, the names of its log files, its press guard, its palette) once it has started,
// and registers the service worker.
import { announcePile } from "./announce.js";
import { connectControls, installBridge } from "./bridge.js";
import { focusCanvas, placeCanvas, setSurface } from "./canvas.js";
import { connectChooser, setPressGuard } from "./chooser.js";
import { connectRecords } from "./records.js";
import { placeBlocks, render, setMessageKind } from "./render.js";
import { setLogFiles } from "./log_files.js";
import { installLogStorage, mirrorOnHide } from "./log_store.js";
import { watchLoading } from "./load_watch.js";
import { canvas, ui } from "./ui.js";

// Settled once the page has shown the first state the game handed it.
let firstScreenShown;
const firstScreen = new Promise((done) => (firstScreenShown = done));
const show = (state) => {
  render(state);
  firstScreenShown();
};

// A game that could not be loaded or started says so, with a button that loads the page again.
function showLoadFailure() {
  ui.loading.hidden = false;
  ui.loading.classList.add("note");
  ui.loadingText.textContent = "게임을 불러오지 못했습니다. 인터넷 연결을 확인하시고 다시 시도해 주세요.";
  ui.retryButton.hidden = false;
  ui.retryButton.focus({preventScroll: true});
}
ui.retryButton.addEventListener("click", () => location.reload());
// The game's script runs after this module (both wait for the document, in this order), so its
// events come after the watch is in place.
watchLoading(document.querySelector('script[src="trivane.js"]'), firstScreen, showLoadFailure);

placeCanvas(placeBlocks);
installBridge({focusCanvas, render: show, announcePile, setMessageKind});
connectControls();
connectChooser();
connectRecords();

// A page that goes away for good ends the session now, so its row is written while the page
// can still copy it to localStorage; a page kept in the back/forward cache may come back, and
// its session goes on.
window.addEventListener("pagehide", (event) => {
  if (event.persisted) return;
  const m = globalThis.Module;
  try {
    if (m && typeof m._trivane_end_session_now === "function") m._trivane_end_session_now();
  } catch (e) {
  }
});
mirrorOnHide();

// The page's colour properties that are the game's own colours, by the game's palette key; the
// stylesheet's values show until the game has given its own.
const PAGE_COLOURS = {
  BACKGROUND: "--background",
  BLACK: "--text",
  DARK_GRAY: "--secondary",
  PANEL_BORDER: "--border",
  SUCCESS: "--success",
  ERROR: "--error",
  ACCENT: "--accent",
  HEADER: "--header",
  WHITE: "--white",
  PANEL: "--panel",
  LIGHT_GRAY: "--light-gray",
};

function applyPalette(palette) {
  if (!palette || typeof palette !== "object") return;
  const root = document.documentElement.style;
  for (const [key, property] of Object.entries(PAGE_COLOURS)) {
    if (typeof palette[key] === "string") root.setProperty(property, palette[key]);
  }
}

// Once the game is built, before its first frame: the page takes the game's facts
// (trivane_page_facts) instead of keeping copies of them.
function takeGameFacts() {
  const m = globalThis.Module;
  let facts;
  try {
    facts = JSON.parse(m.UTF8ToString(m._trivane_page_facts()));
  } catch (error) {
    console.warn(error);
    return;
  }
  setSurface(facts.surfaceWidth, facts.surfaceHeight);
  setLogFiles(facts);
  setPressGuard(facts.pressGuardMs);
  applyPalette(facts.palette);
}

globalThis.Module = {
  canvas,
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
  instantiateWasm(imports, receiveInstance) {
    Promise.resolve(globalThis.trivaneGameCode)
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module)))
      .catch((error) => {
        console.warn(error);
        showLoadFailure();
      });
    return {};
  },
  onAbort: showLoadFailure,
  // The game calls it once it is built, before it draws its first screen.
  gameBuilt: takeGameFacts,
};
installLogStorage(globalThis.Module);

// The build is cached for visits without a connection, once the page has loaded, the game has
// shown its first screen and the kept records are back: the worker's fetching of the build then
// never competes with the start.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  const loaded = new Promise((done) => window.addEventListener("load", done, {once: true}));
  const recordsBack = new Promise((done) => window.addEventListener("trivane-storage", (e) => {
    if (e.detail && (e.detail.state === "saved" || e.detail.state === "local")) done();
  }));
  Promise.all([loaded, firstScreen, recordsBack]).then(() => {
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn(error));
  });
}
