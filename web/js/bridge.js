// The page's side of the bridge: the __kelvoGameUi object that the game calls every frame, the
// queue of the page's actions that it takes one a frame, and the page's buttons that fill it:
// start, the guide, leaving a level and the dialogs' buttons, and I on the start screen. The cards switch is
// remembered on this device.
import { initialCardMode, rememberCardMode } from "./storage.js";
import { canvas, ui } from "./ui.js";

const actions = [];

// Queues an action for the game ("start", "guide", "next", "menu", "leave"); empty texts are
// none.
function pushAction(action) {
  if (typeof action === "string" && action !== "") actions.push(action);
}

// The carer's choice for the next session.
const cardMode = () => (ui.cardsToggle.checked ? "pictures" : "words");

// Installs the object the game calls; `page` does what each call asks.
export function installBridge(page) {
  globalThis.__kelvoGameUi = {
    focusCanvas() {
      page.focusCanvas();
    },
    consumeAction() {
      return actions.length > 0 ? actions.shift() : undefined;
    },
    setState(json) {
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
  };
}

// Connects the buttons that act in the game and the cards switch.
export function connectControls() {
  ui.cardsToggle.checked = initialCardMode() === "pictures";
  ui.cardsToggle.addEventListener("change", () => rememberCardMode(cardMode()));

  for (const button of [ui.startButton, ui.leaveButton, ui.modalPrimary, ui.modalSecondary]) {
    button.addEventListener("click", () => pushAction(button.dataset.action));
  }
  // The guide opens as the game's own I key opens it.
  ui.guideButton.addEventListener("click", () => pushAction("guide"));

  // I opens the guide also while a page button has the keyboard on the start screen.
  document.addEventListener("keydown", (e) => {
    if (ui.menu.hidden || e.target === canvas || ui.report.open) return;
    if ((e.key === "i" || e.key === "I") && !e.ctrlKey && !e.altKey && !e.metaKey) {
      e.preventDefault();
      pushAction("guide");
    }
  });
}
