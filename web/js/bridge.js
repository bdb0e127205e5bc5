// The page's side of the bridge: the __kelvoGameUi object that the game calls every frame, the
// queue of the page's actions that it takes one a frame, and the page's buttons that fill it:
// start, the guide, leaving a level and the dialogs' buttons, and the page's own keys (I on the
// start screen, Esc and the arrows in a dialog). The cards and assessment switches are
// remembered on this device; the player comes from the address or the player chooser.
import {
  addressSessionChoice, initialCardMode, initialPlanMode, rememberCardMode, rememberPlanMode,
} from "./choices.js";
import { addressPlayerCode, chosenPlayerCode } from "./chooser.js";
import { canvas, ui } from "./ui.js";

// The queued actions, each with whether a mouse or finger press gave it.
const actions = [];
// The action last taken came from a mouse or finger press.
let lastByPointer = false;

// Queues an action for the game ("start", "guide", "next", "menu", "leave", and "keep-playing"
// or "stop" in the dialog that "leave" opens); empty texts are none.
function pushAction(action, byPointer = false) {
  if (typeof action === "string" && action !== "") actions.push({action, byPointer});
}

// A click by mouse or finger (a click that a key made counts no presses).
const clickByPointer = (e) => e.detail > 0;

// The switches as remembered on this device (or as the address sets them), read when the page
// first shows a state or the game first asks for them, so that the start of the game never waits
// for the device's storage.
let switchesRestored = false;
function restoreSwitches() {
  if (switchesRestored) return;
  switchesRestored = true;
  ui.cardsToggle.checked = initialCardMode() === "pictures";
  ui.assessmentToggle.checked = initialPlanMode() === "assessment";
}

// The carer's choices for the next session.
function cardMode() {
  restoreSwitches();
  return ui.cardsToggle.checked ? "pictures" : "words";
}
function planMode() {
  restoreSwitches();
  return ui.assessmentToggle.checked ? "assessment" : "training";
}

// Installs the object the game calls; `page` does what each call asks.
export function installBridge(page) {
  globalThis.__kelvoGameUi = {
    focusCanvas() {
      page.focusCanvas();
    },
    consumeAction() {
      const next = actions.shift();
      lastByPointer = next?.byPointer === true;
      return next?.action;
    },
    // Whether the action last taken came from a mouse or finger press, so that the game shows
    // its focus ring only to a player who uses the keys.
    actionByPointer() {
      return lastByPointer;
    },
    setState(json) {
      restoreSwitches();
      page.render(JSON.parse(json));
    },
    setFocusedPile(index) {
      page.announcePile(index);
    },
    // The kind of the message that the next state shows: "right", "wrong" or "".
    setMessageKind(kind) {
      page.setMessageKind(kind);
    },
    // Asked by the game as each session opens: how that session shows the cards.
    cardMode,
    // Asked by the game as each session opens: its player, whether it is an assessment, its seed.
    sessionChoice() {
      const address = addressSessionChoice();
      return {...address, player: addressPlayerCode() || chosenPlayerCode(), mode: planMode()};
    },
  };
}

// Connects the buttons that act in the game and the cards switch.
export function connectControls() {
  ui.cardsToggle.addEventListener("change", () => rememberCardMode(cardMode()));
  ui.assessmentToggle.addEventListener("change", () => rememberPlanMode(planMode()));

  for (const button of [ui.startButton, ui.resumeButton, ui.leaveButton, ui.modalPrimary, ui.modalSecondary]) {
    button.addEventListener("click", (e) => pushAction(button.dataset.action, clickByPointer(e)));
  }
  // The guide opens as the game's own I key opens it.
  ui.guideButton.addEventListener("click", (e) => pushAction("guide", clickByPointer(e)));

  document.addEventListener("keydown", pageKeys, true);
  relayReleases();
}

// The game hears keys on the game area only. A key pressed there and released after the keyboard
// moved on (Esc brings the start screen, whose 시작하기 takes the keyboard) is released on the game
// area too; otherwise the game would take that key's next press for the same key held down and
// ignore it.
function relayReleases() {
  const held = new Map();
  canvas.addEventListener("keydown", (e) => held.set(e.code, {code: e.code, key: e.key, keyCode: e.keyCode}), true);
  canvas.addEventListener("keyup", (e) => held.delete(e.code), true);
  document.addEventListener("keyup", (e) => {
    const key = held.get(e.code);
    if (e.target === canvas || key === undefined) return;
    held.delete(e.code);
    const release = new KeyboardEvent("keyup", {code: key.code, key: key.key, bubbles: true, cancelable: true});
    // The game reads the old key numbers, which an event made here does not carry by itself.
    for (const name of ["keyCode", "which"]) Object.defineProperty(release, name, {value: key.keyCode});
    canvas.dispatchEvent(release);
  }, true);
}

const plainKey = (e) => !e.ctrlKey && !e.altKey && !e.metaKey;

// The page's visible dialog buttons, in order.
const dialogButtons = () => [ui.modalPrimary, ui.modalSecondary].filter((button) => !button.hidden);

// The page's own keys, by their place on the keyboard (KeyboardEvent.code), so any layout or
// input mode works; they run before the game's handler on the canvas.
function pageKeys(e) {
  if (ui.report.open) return;
  if (e.code === "Tab") {
    // The game takes no Tab; kept from it, the browser moves the focus out of the game area.
    if (e.target === canvas) e.stopPropagation();
    return;
  }
  if (!plainKey(e)) return;
  if (e.code === "KeyI" && !ui.menu.hidden) {
    e.preventDefault();
    e.stopPropagation();
    pushAction("guide");
    return;
  }
  if (ui.modal.hidden || e.target === canvas) return;
  const buttons = dialogButtons();
  if (e.code === "Escape") {
    // Every dialog's way out, as Esc on the game area: 메인으로, or back to the card from the
    // dialog that asks before leaving a level (the game knows which).
    e.preventDefault();
    pushAction("menu");
  } else if ((e.code === "ArrowLeft" || e.code === "ArrowRight") && buttons.length > 1 && buttons.includes(e.target)) {
    // Left and right go between the buttons, which stand side by side.
    e.preventDefault();
    const step = e.code === "ArrowLeft" ? -1 : 1;
    const next = buttons[(buttons.indexOf(e.target) + step + buttons.length) % buttons.length];
    next.focus();
  }
}
