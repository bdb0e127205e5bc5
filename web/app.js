// Host page of Trivane's browser build. The game draws the board and the pile buttons on the
// canvas; this page shows the menu, the heads-up lines, the right/wrong message, the dialogs and
// the texts of the trial screen, and hands its button presses to the game as actions.
"use strict";

(function () {
  const SURFACE_WIDTH = 1440;
  const SURFACE_HEIGHT = 900;
  const SESSION_FILE = "/session_logs/zemmik_69_trivane_sessions.csv";
  // The trial logs of every version of the columns, the current one (version 3) last.
  const TRIAL_FILES = [
    "/session_logs/zemmik_69_trivane_trials.csv",
    "/session_logs/zemmik_69_trivane_v2_trials.csv",
    "/session_logs/zemmik_69_trivane_v3_trials.csv",
  ];
  // Where this device remembers the carer's choice of picture cards.
  const CARD_MODE_KEY = "trivane.cardMode";
  // The game's own right/wrong messages; the payload does not say which kind a message is.
  const RIGHT_MESSAGES = new Set(["맞았습니다."]);
  const WRONG_MESSAGES = new Set(["규칙이 바뀌었을 수 있습니다. 다시 살펴보세요."]);

  const byId = (id) => document.getElementById(id);
  const canvas = byId("canvas");
  const frame = byId("frame");
  const ui = {
    blocks: byId("blocks"),
    hud: byId("hud"),
    hudLeft: byId("hud-left"),
    hudCenter: byId("hud-center"),
    hudRight: byId("hud-right"),
    toast: byId("toast"),
    blocker: byId("blocker"),
    menu: byId("menu"),
    startButton: byId("start-button"),
    guideButton: byId("guide-button"),
    cardsToggle: byId("cards-toggle"),
    records: byId("records"),
    downloadButton: byId("download-button"),
    trialDownloadButton: byId("trial-download-button"),
    storageNote: byId("storage-note"),
    offlineNote: byId("offline-note"),
    trialAnnouncer: byId("trial-announcer"),
    reportButton: byId("report-button"),
    report: byId("report"),
    reportClose: byId("report-close"),
    reportFrame: byId("report-frame"),
    modal: byId("modal"),
    modalKicker: byId("modal-kicker"),
    modalTitle: byId("modal-title"),
    modalBody: byId("modal-body"),
    modalLines: byId("modal-lines"),
    modalPrimary: byId("modal-primary"),
    modalSecondary: byId("modal-secondary"),
    loading: byId("loading"),
    announcer: byId("announcer"),
  };

  // ---- Canvas placement and pointer metrics ------------------------------------------------

  let scale = 1;
  const metrics = {};
  globalThis.__kelvoCanvasMetrics = metrics;

  function updateCanvasRect() {
    const rect = canvas.getBoundingClientRect();
    metrics.left = rect.left;
    metrics.top = rect.top;
    metrics.width = rect.width;
    metrics.height = rect.height;
    metrics.viewportWidth = window.innerWidth;
    metrics.viewportHeight = window.innerHeight;
  }

  function notePointer(clientX, clientY) {
    updateCanvasRect();
    if (typeof clientX === "number" && typeof clientY === "number") {
      metrics.clientX = clientX;
      metrics.clientY = clientY;
    }
  }

  // The 1440 x 900 surface scaled to the largest size that fits the window, aspect kept.
  function layout() {
    scale = Math.min(window.innerWidth / SURFACE_WIDTH, window.innerHeight / SURFACE_HEIGHT);
    if (!(scale > 0)) scale = 1;
    const width = Math.floor(SURFACE_WIDTH * scale);
    const height = Math.floor(SURFACE_HEIGHT * scale);
    frame.style.width = width + "px";
    frame.style.height = height + "px";
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
    frame.style.setProperty("--s", String(scale));
    renderBlocks(lastState.contentBlocks);
    updateCanvasRect();
  }

  window.addEventListener("pointerdown", (e) => notePointer(e.clientX, e.clientY), true);
  window.addEventListener("pointermove", (e) => notePointer(e.clientX, e.clientY), true);
  window.addEventListener("touchstart", (e) => {
    const touch = e.changedTouches && e.changedTouches[0];
    if (touch) notePointer(touch.clientX, touch.clientY);
  }, {capture: true, passive: true});
  window.addEventListener("resize", layout);
  window.addEventListener("scroll", updateCanvasRect, true);

  // A press on the canvas also gives it the keyboard (the game stops the browser's own focus
  // change there).
  canvas.addEventListener("pointerdown", () => canvas.focus({preventScroll: true}));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());

  // ---- Bridge object for the game -----------------------------------------------------------

  const actions = [];
  let lastState = {contentBlocks: []};

  function pushAction(action) {
    if (typeof action === "string" && action !== "") actions.push(action);
  }

  globalThis.__kelvoGameUi = {
    focusCanvas() {
      canvas.focus({preventScroll: true});
    },
    consumeAction() {
      return actions.length > 0 ? actions.shift() : undefined;
    },
    setState(json) {
      render(JSON.parse(json));
    },
    setFocusedPile(index) {
      if (!trialOpen || index === focusedPile || !(index >= 0 && index < pileCount())) return;
      focusedPile = index;
      ui.trialAnnouncer.textContent = pileLine(index);
    },
    // Asked by the game as each session opens: how that session shows the cards.
    cardMode() {
      return ui.cardsToggle.checked ? "pictures" : "words";
    },
  };

  // ---- Picture cards --------------------------------------------------------------------------

  // ?cards=pictures (or words) in the address wins over the choice this device remembers.
  function initialCardMode() {
    const asked = new URLSearchParams(location.search).get("cards");
    if (asked === "pictures" || asked === "words") return asked;
    try {
      return localStorage.getItem(CARD_MODE_KEY) === "pictures" ? "pictures" : "words";
    } catch (e) {
      return "words";
    }
  }

  ui.cardsToggle.checked = initialCardMode() === "pictures";
  ui.cardsToggle.addEventListener("change", () => {
    try {
      localStorage.setItem(CARD_MODE_KEY, ui.cardsToggle.checked ? "pictures" : "words");
    } catch (e) {
    }
  });

  for (const button of [ui.startButton, ui.modalPrimary, ui.modalSecondary]) {
    button.addEventListener("click", () => pushAction(button.dataset.action));
  }

  // The guide button presses the game's own I key on the canvas, so a touch or a click opens
  // the guide exactly as the keyboard does.
  ui.guideButton.addEventListener("click", () => {
    for (const type of ["keydown", "keyup"]) {
      canvas.dispatchEvent(new KeyboardEvent(type, {key: "i", code: "KeyI", keyCode: 73, which: 73, bubbles: true, cancelable: true}));
    }
  });

  // ---- Rendering of one payload -------------------------------------------------------------

  const text = (value) => (value === undefined || value === null ? "" : String(value));
  const list = (value) => (Array.isArray(value) ? value.map(text) : []);
  const number = (value, fallback) => (typeof value === "number" && isFinite(value) ? value : fallback);

  function fillLines(container, lines, tag) {
    container.replaceChildren(...lines.map((line) => {
      const element = document.createElement(tag);
      element.textContent = line;
      return element;
    }));
  }

  function renderBlocks(blocks) {
    const elements = (Array.isArray(blocks) ? blocks : []).map((block) => {
      const element = document.createElement("div");
      element.className = "block";
      const style = element.style;
      style.left = number(block.x, 0) * scale + "px";
      style.top = number(block.y, 0) * scale + "px";
      style.width = number(block.w, 0) * scale + "px";
      style.height = number(block.h, 0) * scale + "px";
      style.fontSize = number(block.fontSize, 32) * scale + "px";
      style.fontWeight = String(number(block.fontWeight, 800));
      style.lineHeight = String(number(block.lineHeight, 1.25));
      style.padding = number(block.paddingY, 0) * scale + "px " + number(block.paddingX, 0) * scale + "px";
      if (typeof block.color === "string") style.color = block.color;
      if (typeof block.bgColor === "string") style.backgroundColor = block.bgColor;
      if (typeof block.borderColor === "string") style.border = "2px solid " + block.borderColor;
      const inner = document.createElement("span");
      inner.textContent = text(block.text);
      element.append(inner);
      return element;
    });
    ui.blocks.replaceChildren(...elements);
  }

  function setButton(button, action, label) {
    button.hidden = action === "" && label === "";
    button.dataset.action = action;
    button.textContent = label;
  }

  let lastToast = "";
  let lastDialogKey = "";

  function render(state) {
    const s = state && typeof state === "object" ? state : {};
    lastState = {contentBlocks: Array.isArray(s.contentBlocks) ? s.contentBlocks : []};
    ui.loading.hidden = true;

    const menuWasHidden = ui.menu.hidden;
    ui.menu.hidden = s.menuVisible !== true;
    // On the first start screen 시작하기 takes the keyboard (Space and Enter press it, I opens
    // the guide); a player back from a level keeps the keyboard on the game.
    const active = document.activeElement;
    const menuAppeared = menuWasHidden && !ui.menu.hidden;
    if (menuAppeared && !ui.report.open && (active === null || active === document.body)) {
      ui.startButton.focus({preventScroll: true});
    }
    ui.blocker.hidden = s.blockPointer !== true;

    const left = list(s.leftLines);
    const right = list(s.rightLines);
    const center = text(s.centerLine);
    fillLines(ui.hudLeft, left, "p");
    fillLines(ui.hudRight, right, "p");
    ui.hudCenter.textContent = center;
    ui.hud.hidden = s.hudVisible !== true && left.length === 0 && right.length === 0 && center === "";

    renderBlocks(lastState.contentBlocks);

    const toast = text(s.toastText);
    if (toast !== lastToast) {
      ui.toast.textContent = toast;
      ui.toast.classList.toggle("right", RIGHT_MESSAGES.has(toast));
      ui.toast.classList.toggle("wrong", WRONG_MESSAGES.has(toast));
      lastToast = toast;
    }
    ui.toast.classList.toggle("shown", toast !== "");
    frame.classList.toggle("toast-shown", toast !== "");

    const modalShown = s.modalVisible === true;
    ui.modal.hidden = !modalShown;
    // The guide's lines are running text, not the few large lines of the other dialogs.
    ui.modal.classList.toggle("guide", text(s.modalKicker) === "GUIDE");
    ui.modalKicker.textContent = text(s.modalKicker);
    ui.modalTitle.textContent = text(s.modalTitle);
    ui.modalBody.textContent = text(s.modalBody);
    fillLines(ui.modalLines, list(s.modalLines), "li");
    setButton(ui.modalPrimary, text(s.primaryAction), text(s.primaryLabel));
    setButton(ui.modalSecondary, text(s.secondaryAction), text(s.secondaryLabel));

    // A dialog that appears is read out once; the keyboard stays with the game, which takes
    // Space and Esc as the dialog text says, and Tab reaches the dialog's buttons.
    const dialogKey = modalShown ? [s.modalTitle, s.modalBody].concat(list(s.modalLines)).map(text).join("\n") : "";
    if (dialogKey !== lastDialogKey) {
      ui.announcer.textContent = modalShown
        ? [text(s.modalTitle)].concat(list(s.modalLines), [text(s.modalBody)]).join(". ")
        : "";
      lastDialogKey = dialogKey;
    }

    announceTrial(s, toast);
    refreshDownload();
    keepKeyboard();
  }

  // A page button that the new screen hid takes the keyboard with it: it goes back to the game
  // (or to 시작하기 on the start screen), so Space and Esc keep working.
  function keepKeyboard() {
    if (ui.report.open) return;
    const active = document.activeElement;
    const lost = active === null || active === document.body ||
      (active !== canvas && typeof active.checkVisibility === "function" && !active.checkVisibility());
    if (!lost) return;
    if (!ui.menu.hidden) ui.startButton.focus({preventScroll: true});
    else canvas.focus({preventScroll: true});
  }

  // ---- The card and the pile with the keyboard, in words ---------------------------------------

  // The game starts every trial on the first pile and tells the page (setFocusedPile) when the
  // keyboard moves to another one.
  let trialKey = "";
  let focusedPile = 0;
  let trialOpen = false;

  const blockText = (i) => text(lastState.contentBlocks[i]?.text).replace(/\s+/g, " ").trim();
  const pileCount = () => Math.max(0, lastState.contentBlocks.length - 1);
  const pileLine = (i) => `${i + 1}번 더미: ${blockText(i + 1)}`;

  function announceTrial(s, toast) {
    trialOpen = s.hudVisible === true && s.menuVisible !== true && s.modalVisible !== true && toast === "" && pileCount() > 0;
    if (!trialOpen) return;
    const key = [text(s.leftLines?.[0]), text(s.leftLines?.[1]), blockText(0)].join("|");
    if (key === trialKey) return;
    trialKey = key;
    focusedPile = 0;
    const question = list(s.leftLines).slice(0, 2).join(", ");
    ui.trialAnnouncer.textContent = `${question}. 카드: ${blockText(0)}. ${pileLine(0)}`;
  }

  // I opens the guide also while a page button has the keyboard on the start screen.
  document.addEventListener("keydown", (e) => {
    if (ui.menu.hidden || e.target === canvas || ui.report.open) return;
    if ((e.key === "i" || e.key === "I") && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      ui.guideButton.click();
    }
  });

  // ---- Downloads of the two logs -------------------------------------------------------------

  function fileBytes(path) {
    const fs = globalThis.Module && Module.FS;
    if (!fs) return null;
    try {
      if (!fs.analyzePath(path).exists) return null;
      return fs.readFile(path);
    } catch (e) {
      return null;
    }
  }

  function fileExists(path) {
    const fs = globalThis.Module && Module.FS;
    try {
      return !!fs && fs.analyzePath(path).exists;
    } catch (e) {
      return false;
    }
  }

  // The newest trial log that exists, or null.
  function currentTrialFile() {
    for (let i = TRIAL_FILES.length - 1; i >= 0; i--) {
      if (fileExists(TRIAL_FILES[i])) return TRIAL_FILES[i];
    }
    return null;
  }

  function refreshDownload() {
    const sessions = fileExists(SESSION_FILE);
    const trials = currentTrialFile() !== null;
    ui.downloadButton.hidden = !sessions;
    ui.trialDownloadButton.hidden = !trials;
    ui.reportButton.hidden = !(sessions || trials);
    ui.records.hidden = !(sessions || trials);
  }

  function download(path, button) {
    const bytes = fileBytes(path);
    if (!bytes) {
      refreshDownload();
      return;
    }
    const url = URL.createObjectURL(new Blob([bytes], {type: "text/csv;charset=utf-8"}));
    const link = document.createElement("a");
    link.href = url;
    link.download = path.split("/").pop();
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    button.focus({preventScroll: true});
  }

  ui.downloadButton.addEventListener("click", () => download(SESSION_FILE, ui.downloadButton));
  ui.trialDownloadButton.addEventListener("click", () => download(currentTrialFile(), ui.trialDownloadButton));

  // ---- Storage and connection notes ---------------------------------------------------------

  const STORAGE_NOTES = {
    local: "저장된 기록을 불러오지 못했습니다. 이번 기록은 이 탭에만 남습니다. 마치신 뒤 기록을 내려받아 두세요.",
  };
  const WAITING_TEXT = "Trivane이 다른 탭에서 이미 열려 있습니다. 그 탭에서 이어서 해 주세요. 그 탭을 닫으시면 여기에서 시작합니다.";

  window.addEventListener("trivane-storage", (e) => {
    const state = e.detail && e.detail.state;
    if (state === "waiting") {
      ui.loading.textContent = WAITING_TEXT;
      ui.loading.classList.add("note");
    } else if (state === "loading") {
      ui.loading.textContent = "불러오는 중…";
      ui.loading.classList.remove("note");
    }
    const note = STORAGE_NOTES[state] || "";
    ui.storageNote.textContent = note;
    ui.storageNote.hidden = note === "";
  });

  function showConnection() {
    ui.offlineNote.hidden = navigator.onLine !== false;
  }
  window.addEventListener("online", showConnection);
  window.addEventListener("offline", showConnection);
  showConnection();

  // A closing tab ends the session now and copies the logs to localStorage at once; IndexedDB
  // may not get them before the tab is gone.
  window.addEventListener("pagehide", () => {
    const m = globalThis.Module;
    try {
      if (m && typeof m._trivane_end_session_now === "function") m._trivane_end_session_now();
    } catch (e) {
    }
    try {
      if (m && m.trivaneLogStorage) m.trivaneLogStorage.mirror();
    } catch (e) {
    }
  });
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState !== "hidden") return;
    try {
      const m = globalThis.Module;
      if (m && m.trivaneLogStorage) m.trivaneLogStorage.mirror();
    } catch (e) {
    }
  });

  // ---- Results page ---------------------------------------------------------------------------

  // The same page as the desktop report program, made by the game from the stored logs.
  function reportHtml() {
    const m = globalThis.Module;
    if (!m || typeof m._trivane_report_html !== "function" || typeof m.UTF8ToString !== "function") return null;
    try {
      const pointer = m._trivane_report_html();
      return pointer ? m.UTF8ToString(pointer) : null;
    } catch (e) {
      console.warn(e);
      return null;
    }
  }

  let reportUrl = null;

  function closeReport() {
    if (ui.report.open) ui.report.close();
  }

  ui.reportButton.addEventListener("click", () => {
    const html = reportHtml();
    if (html === null) {
      refreshDownload();
      return;
    }
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    reportUrl = URL.createObjectURL(new Blob([html], {type: "text/html;charset=utf-8"}));
    ui.reportFrame.src = reportUrl;
    if (!ui.report.open) ui.report.showModal();
    ui.reportClose.focus();
  });

  ui.reportClose.addEventListener("click", closeReport);

  // Esc closes the page also while the keyboard is inside it (scrolling it).
  ui.reportFrame.addEventListener("load", () => {
    try {
      const doc = ui.reportFrame.contentDocument;
      if (doc) doc.addEventListener("keydown", (e) => {
        if (e.key === "Escape") closeReport();
      });
    } catch (e) {
    }
  });

  ui.report.addEventListener("close", () => {
    ui.reportFrame.src = "about:blank";
    if (reportUrl) URL.revokeObjectURL(reportUrl);
    reportUrl = null;
    canvas.focus({preventScroll: true});
  });

  // ---- Start-up -----------------------------------------------------------------------------

  // The game's code is compiled while trivane.js still loads (the page preloads the file).
  const compiledGame = (async () => {
    const response = fetch("trivane.wasm", {credentials: "same-origin"});
    try {
      return await WebAssembly.compileStreaming(response);
    } catch (error) {
      return WebAssembly.compile(await (await response).clone().arrayBuffer());
    }
  })();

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
  };

  layout();

  // The build is cached for visits without a connection.
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((error) => console.warn(error));
    });
  }
})();
