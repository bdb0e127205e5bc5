// Start-up of Trivane's browser page. The game draws the board and the pile buttons on the
// canvas; this page shows the menu, the heads-up lines, the right/wrong message, the dialogs and
// the texts of the trial screen, and hands its button presses to the game as actions. This
// module wires the others together, compiles the game and gives it its Module.
import { announcePile } from "./announce.js";
import { installBridge } from "./bridge.js";
import { focusCanvas, placeCanvas, setSurface } from "./canvas.js";
import { cardMode, connectControls } from "./controls.js";
import { applyPalette, gameFacts, readGameFacts } from "./facts.js";
import { connectRecords } from "./records.js";
import { placeBlocks, render, setMessageKind } from "./render.js";
import { installLogStorage, mirrorOnHide } from "./storage.js";
import { canvas, ui } from "./ui.js";

placeCanvas(placeBlocks);
installBridge({focusCanvas, render, announcePile, setMessageKind, cardMode});
connectControls();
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

// The game's code is compiled while trivane.js still loads (the page preloads the file).
const compiledGame = (async () => {
  const response = fetch("trivane.wasm", {credentials: "same-origin"});
  try {
    return await WebAssembly.compileStreaming(response);
  } catch (error) {
    return WebAssembly.compile(await (await response).clone().arrayBuffer());
  }
})();

// Once the game's program has run, before its first frame: the page takes the game's facts.
function takeGameFacts() {
  if (!readGameFacts(globalThis.Module)) return;
  const facts = gameFacts();
  setSurface(facts.surfaceWidth, facts.surfaceHeight);
  applyPalette(facts.palette);
}

globalThis.Module = {
  canvas,
  print: (line) => console.log(line),
  printErr: (line) => console.warn(line),
  instantiateWasm(imports, receiveInstance) {
    compiledGame
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receiveInstance(instance, module)))
      .catch((error) => {
        console.warn(error);
        ui.loading.textContent = "게임을 불러오지 못했습니다. 페이지를 새로 고쳐 주세요.";
      });
    return {};
  },
  postRun: [takeGameFacts],
};
installLogStorage(globalThis.Module);

// The build is cached for visits without a connection.
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  window.addEventListener("load", () => {
    navigator.serviceWorker.register("sw.js").catch((error) => console.warn(error));
  });
}
