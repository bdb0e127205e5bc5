// One payload of the game into the page's elements: the menu, the heads-up lines, the texts of
// the trial screen, the right/wrong message and the dialogs.
import { announceDialog, announceTrial } from "./announce.js";
import { canvasScale } from "./canvas.js";
import { chooserShown, placeChooser } from "./chooser.js";
import { refreshRecords } from "./records.js";
import { canvas, frame, list, text, ui } from "./ui.js";

const number = (value, fallback) => (typeof value === "number" && isFinite(value) ? value : fallback);

// The content blocks of the last payload, placed again when the scale changes.
let blocks = [];
// The blocks are a trial's board: the card, then the piles.
let board = false;
// The kind of the message the next payload shows, as the game tells it (setMessageKind).
let messageKind = "";
let lastToast = "";
let lastToastKind = "";
// Whether the game has handed a screen yet.
let screenShown = false;

// Whether the game's first screen is up (it may be under another tab's notice).
export const hasShownScreen = () => screenShown;

function fillLines(container, lines, tag) {
  container.replaceChildren(...lines.map((line) => {
    const element = document.createElement(tag);
    element.textContent = line;
    return element;
  }));
}

function blockElement(block, scale) {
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
}

// What a screen reader hears ahead of a board's block: "카드:" or the pile's number.
function boardLabel(index) {
  const label = document.createElement("span");
  label.className = "visually-hidden";
  label.textContent = index === 0 ? "카드:" : `${index}번 더미:`;
  return label;
}

// The rectangles of an element's text, line by line.
function textBoxes(element) {
  const range = document.createRange();
  return [...element.querySelectorAll("p")].flatMap((line) => {
    range.selectNodeContents(line);
    return [...range.getClientRects()];
  });
}

// The message stands between the top bar's side lines (the level, the score) and clear of
// 메인으로: no wider than the room either side of the frame's centre, on two lines where the
// window is narrow, as on a tall tablet.
function fitToast() {
  if (ui.hud.hidden || !ui.toast.classList.contains("shown")) {
    ui.toast.style.removeProperty("max-width");
    return;
  }
  const frameBox = frame.getBoundingClientRect();
  const centre = frameBox.left + frameBox.width / 2;
  const gap = Math.max(12, 24 * canvasScale());
  const boxes = [...textBoxes(ui.hudLeft), ...textBoxes(ui.hudRight)];
  if (!ui.leaveButton.hidden) boxes.push(ui.leaveButton.getBoundingClientRect());
  let half = frameBox.width / 2;
  for (const box of boxes) {
    if (box.right <= centre) half = Math.min(half, centre - box.right - gap);
    else if (box.left >= centre) half = Math.min(half, box.left - centre - gap);
  }
  ui.toast.style.maxWidth = `min(max(66%, 300px), ${Math.max(200, Math.floor(2 * half))}px)`;
}

// The last payload's content blocks, and the message's room, at the canvas's present scale.
export function placeBlocks() {
  const scale = canvasScale();
  ui.blocks.replaceChildren(...blocks.flatMap((block, i) =>
    board ? [boardLabel(i), blockElement(block, scale)] : [blockElement(block, scale)]));
  fitToast();
}

// "right", "wrong" or "" for the message of the payload that follows.
export function setMessageKind(kind) {
  messageKind = kind === "right" || kind === "wrong" ? kind : "";
}

// The keyboard's place is lost when nothing has it or the element that has it is hidden.
function keyboardLost(active) {
  return active === null || active === document.body ||
    (typeof active.checkVisibility === "function" && !active.checkVisibility());
}

// The start screen gives 시작하기 the keyboard whenever it appears over the game area or after a
// hidden button (Space and Enter press it, I opens the guide), so no keyboard is left on a
// game area under the menu.
function showMenu(s) {
  const menuWasHidden = ui.menu.hidden;
  ui.menu.hidden = s.menuVisible !== true;
  // The player chooser, when a carer turned it on, stands in place of the start screen.
  placeChooser(s.menuVisible === true, s.hudVisible === true && s.menuVisible !== true);
  const active = document.activeElement;
  const menuAppeared = menuWasHidden && !ui.menu.hidden;
  if (menuAppeared && !ui.report.open && (active === canvas || keyboardLost(active))) {
    ui.startButton.focus({preventScroll: true});
  }
  ui.blocker.hidden = s.blockPointer !== true;
  // 이어서 하기, beside 시작하기, where the game offers to take the last session up again.
  const resume = text(s.resumeLabel);
  ui.resumeButton.hidden = resume === "";
  ui.resumeButton.textContent = resume;
}

function showHud(s) {
  const left = list(s.leftLines);
  const right = list(s.rightLines);
  const center = text(s.centerLine);
  fillLines(ui.hudLeft, left, "p");
  fillLines(ui.hudRight, right, "p");
  ui.hudCenter.textContent = center;
  ui.hud.hidden = s.hudVisible !== true && left.length === 0 && right.length === 0 && center === "";
  // A touch player's way out of a level, as Esc is the keyboard's.
  ui.leaveButton.hidden = !(s.hudVisible === true && s.menuVisible !== true && s.modalVisible !== true);
  frame.classList.toggle("leave-shown", !ui.leaveButton.hidden);
}

// The message, styled by the kind the game told; returns its text.
function showToast(s) {
  const toast = text(s.toastText);
  if (toast !== lastToast || messageKind !== lastToastKind) {
    ui.toast.textContent = toast;
    ui.toast.classList.toggle("right", toast !== "" && messageKind === "right");
    ui.toast.classList.toggle("wrong", toast !== "" && messageKind === "wrong");
    lastToast = toast;
    lastToastKind = messageKind;
  }
  ui.toast.classList.toggle("shown", toast !== "");
  frame.classList.toggle("toast-shown", toast !== "");
  return toast;
}

function setButton(button, action, label) {
  button.hidden = action === "" && label === "";
  button.dataset.action = action;
  button.textContent = label;
}

// The dialog of the payload, if any; returns whether one shows. A dialog that appears takes the
// keyboard from the game area onto its main button, which shows the focus itself.
function showDialog(s) {
  const modalShown = s.modalVisible === true;
  const appeared = modalShown && ui.modal.hidden;
  ui.modal.hidden = !modalShown;
  // The guide's lines are running text, not the few large lines of the other dialogs.
  const guide = text(s.modalKind) === "guide";
  ui.modal.classList.toggle("guide", guide);
  // A question alone with its buttons stands in a smaller box.
  ui.modal.classList.toggle("brief", text(s.modalBody) === "" && list(s.modalLines).length === 0);
  // The guide's text scrolls in its own box, which the keyboard can then scroll too.
  if (guide) ui.modalLines.tabIndex = 0;
  else ui.modalLines.removeAttribute("tabindex");
  ui.modalTitle.textContent = text(s.modalTitle);
  ui.modalBody.textContent = text(s.modalBody);
  fillLines(ui.modalLines, list(s.modalLines), "li");
  setButton(ui.modalPrimary, text(s.primaryAction), text(s.primaryLabel));
  setButton(ui.modalSecondary, text(s.secondaryAction), text(s.secondaryLabel));
  const active = document.activeElement;
  if (appeared && !ui.report.open && !ui.modalPrimary.hidden && (active === canvas || keyboardLost(active))) {
    ui.modalPrimary.focus({preventScroll: true});
  }
  return modalShown;
}

// A page button that the new screen hid takes the keyboard with it: it goes to 시작하기 on the
// start screen, to the dialog's main button, or back to the game, so Space and Esc keep working.
function keepKeyboard() {
  if (ui.report.open) return;
  const active = document.activeElement;
  if (active === canvas || !keyboardLost(active) || chooserShown()) return;
  if (!ui.menu.hidden) ui.startButton.focus({preventScroll: true});
  else if (!ui.modal.hidden && !ui.modalPrimary.hidden) ui.modalPrimary.focus({preventScroll: true});
  else canvas.focus({preventScroll: true});
}

// Shows one payload.
export function render(state) {
  const s = state && typeof state === "object" ? state : {};
  blocks = Array.isArray(s.contentBlocks) ? s.contentBlocks : [];
  board = s.hudVisible === true && s.menuVisible !== true && s.modalVisible !== true && blocks.length > 1;
  // From the first screen on, the loading screen is no longer to come (index.html shows it on a
  // slow start).
  if (!screenShown) clearTimeout(globalThis.trivaneLoadingTimer);
  screenShown = true;
  // A notice that another tab has the game stays over the screen until this tab has the store.
  if (!ui.loading.classList.contains("waiting")) ui.loading.hidden = true;
  showMenu(s);
  showHud(s);
  const toast = showToast(s);
  placeBlocks();
  announceDialog(s, showDialog(s));
  announceTrial(s, toast, blocks);
  refreshRecords();
  keepKeyboard();
}
