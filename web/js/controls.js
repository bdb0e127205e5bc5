// The page's buttons that act in the game: start, the guide and the dialogs' buttons push their
// actions, as does I on the start screen; the cards switch is remembered on this device.
import { pushAction } from "./bridge.js";
import { initialCardMode, rememberCardMode } from "./storage.js";
import { canvas, ui } from "./ui.js";

// The carer's choice for the next session.
export const cardMode = () => (ui.cardsToggle.checked ? "pictures" : "words");

export function connectControls() {
  ui.cardsToggle.checked = initialCardMode() === "pictures";
  ui.cardsToggle.addEventListener("change", () => rememberCardMode(cardMode()));

  for (const button of [ui.startButton, ui.modalPrimary, ui.modalSecondary]) {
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
