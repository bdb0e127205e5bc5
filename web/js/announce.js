// What a screen reader hears besides the page's own elements: a dialog once as it appears, and
// on the trial screen the question, the card and the pile that the keyboard is on.
import { list, text, ui } from "./ui.js";

let lastDialogKey = "";
// The content blocks of the last payload: the card, then the piles.
let blocks = [];
// The game starts every trial on the first pile and tells the page (setFocusedPile) when the
// keyboard moves to another one.
let trialKey = "";
let focusedPile = 0;
let trialOpen = false;

const blockText = (i) => text(blocks[i]?.text).replace(/\s+/g, " ").trim();
const pileCount = () => Math.max(0, blocks.length - 1);
const pileLine = (i) => `${i + 1}번 더미: ${blockText(i + 1)}`;

// A dialog that appears is read out once; its main button takes the keyboard (render.js), and
// Space, Enter and Esc work there as on the game area.
export function announceDialog(s, modalShown) {
  const dialogKey = modalShown ? [s.modalTitle, s.modalBody].concat(list(s.modalLines)).map(text).join("\n") : "";
  if (dialogKey === lastDialogKey) return;
  ui.announcer.textContent = modalShown
    ? [text(s.modalTitle)].concat(list(s.modalLines), [text(s.modalBody)]).join(". ")
    : "";
  lastDialogKey = dialogKey;
}

// A new trial is read out: its question, the card and the first pile. A dialog or the start
// screen takes the last card's line away, so nothing of it stays under them.
export function announceTrial(s, toast, contentBlocks) {
  blocks = contentBlocks;
  trialOpen = s.hudVisible === true && s.menuVisible !== true && s.modalVisible !== true && toast === "" && pileCount() > 0;
  if (s.modalVisible === true || s.menuVisible === true) {
    ui.trialAnnouncer.textContent = "";
    trialKey = "";
  }
  if (!trialOpen) return;
  const key = [text(s.leftLines?.[0]), text(s.leftLines?.[1]), blockText(0)].join("|");
  if (key === trialKey) return;
  trialKey = key;
  focusedPile = 0;
  const question = list(s.leftLines).slice(0, 2).join(", ");
  ui.trialAnnouncer.textContent = `${question}. 카드: ${blockText(0)}. ${pileLine(0)}`;
}

// The keyboard moved to another pile of the open trial.
export function announcePile(index) {
  if (!trialOpen || index === focusedPile || !(index >= 0 && index < pileCount())) return;
  focusedPile = index;
  ui.trialAnnouncer.textContent = pileLine(index);
}
