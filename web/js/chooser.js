// The player chooser: on a tablet passed between residents, a carer turns it on (?choose-player=1
// or the start screen's switch, remembered on this device) and each player picks their own
// large button before the start screen, and again after every game, or joins with a suggested code;
// 이용자 고치기 renames a player or hides them from the list (chooser_edit.js). The game only learns
// the code, through sessionChoice(); the list with its nicknames stays in this device's storage
// (choices.js) and never reaches a log.
import {
  addressSessionChoice, initialChooserOn, rememberChooserOn, rememberPlayers,
} from "./choices.js";
import { closeEdit, connectChooserEdit, editOpen, openEdit } from "./chooser_edit.js";
import { CODE_PATTERN, NICKNAME_LENGTH, cleanNickname, devicePlayers, label, suggestCode } from "./players.js";
import { canvas, ui } from "./ui.js";

// Players on one page, as in the game's own chooser.
const PAGE_SIZE = 6;

// The carer turned the chooser on.
let on = false;
// The chooser stands in place of the start screen until a player is chosen.
let choosing = false;
let page = 0;
// The player chosen on this page visit; null before a choice.
let chosen = null;
// A press this soon (ms) after a press that changed the screen was the second of a double tap,
// meant for the screen before; as in the game, it is dropped. The game's facts give it before
// its first screen, so before the chooser can show.
let pressGuardMs = 0;
// 이용자 고치기 shows every player, hidden ones too, to pick one to rename or hide.
let managing = false;
// The code suggested in the open form.
let suggested = "";
// Whether the game shows its start screen, as its last payload said.
let menuWanted = false;
// When a mouse or finger press last changed the chooser's screen (event time, ms).
let pressChangedAt = -Infinity;
// The game has shown a game since its start screen last showed.
let gameShown = false;
// When the page last had a mouse or finger click anywhere (event time, ms): a chooser that
// appears after one (a game left by 메인으로) drops the second press of that double tap.
let lastPointerClickAt = -Infinity;

// The code of the chosen player, for the session that opens; empty before a choice.
export function chosenPlayerCode() {
  return chosen?.code ?? "";
}

// The address's ?player= when it is a code, in capitals; else empty.
export function addressPlayerCode() {
  const given = addressSessionChoice().player;
  return CODE_PATTERN.test(given) ? given.toUpperCase() : "";
}

// The carer's line on an address's ?player= that is no code, shown as long as the page is open;
// empty when there is none.
function refusedCodeLine() {
  const given = addressSessionChoice().player;
  if (given === "" || CODE_PATTERN.test(given)) return "";
  return `번호 '${Array.from(given).slice(0, NICKNAME_LENGTH).join("")}'는 쓸 수 없습니다. 번호는 영문자와 숫자 1~12자입니다.`;
}

// Whether the chooser stands in place of the start screen now.
export function chooserShown() {
  return !ui.chooser.hidden;
}

// The list's page: on the chooser the players not hidden, on 이용자 고치기 every player, a
// hidden one marked; `focusCode` gives that player's button the keyboard.
function showList(focusCode = "") {
  const all = devicePlayers();
  const players = managing ? all : all.filter((p) => !p.hidden);
  const pages = Math.max(1, Math.ceil(players.length / PAGE_SIZE));
  const at = players.findIndex((p) => p.code === focusCode);
  if (at >= 0) page = Math.floor(at / PAGE_SIZE);
  page = Math.min(page, pages - 1);
  ui.chooserTitle.textContent = managing ? "이용자 고치기" : "누가 하시나요?";
  ui.chooserForm.hidden = true;
  ui.chooserEdit.hidden = true;
  ui.chooserList.hidden = false;
  ui.chooserNew.parentElement.hidden = false;
  ui.chooserList.replaceChildren(...players.slice(page * PAGE_SIZE, (page + 1) * PAGE_SIZE).map((player) => {
    const button = document.createElement("button");
    button.type = "button";
    button.className = player.hidden ? "secondary player hidden-player" : "secondary player";
    button.textContent = player.hidden ? `${label(player)} · 숨김` : label(player);
    button.dataset.code = player.code;
    onClick(button, () => (managing ? openEdit(player) : choose(player)));
    return button;
  }));
  ui.chooserPrevious.hidden = page === 0;
  ui.chooserNext.hidden = page + 1 >= pages;
  ui.chooserNew.hidden = managing;
  ui.chooserManage.hidden = managing || all.length === 0;
  ui.chooserManageBack.hidden = !managing;
  const pageLine = pages > 1 ? `${page + 1} / ${pages} 쪽` : "";
  if (managing) {
    ui.chooserLine.textContent = `고칠 분을 누르세요. 숨겨도 기록은 모두 남습니다. ${pageLine}`.trim();
  } else {
    ui.chooserLine.textContent = all.length === 0 ? "아직 이용자가 없습니다. 새 이용자를 눌러 주세요."
      : players.length === 0 ? "모든 이용자가 숨겨져 있습니다. 이용자 고치기에서 다시 보이게 할 수 있습니다."
        : pageLine;
  }
  ui.chooserList.querySelector(`button[data-code="${focusCode}"]`)?.focus({preventScroll: true});
}

// 이용자 고치기, or the chooser's own list, from its first page.
function setManaging(on) {
  managing = on;
  page = 0;
  showList();
  focusList();
}

// The keyboard lands on the chooser itself, with no ring: Space and Enter press no player until
// Tab or an arrow key has brought the keyboard to one, so a key leaned on picks no one.
export function focusList() {
  ui.chooser.focus({preventScroll: true});
}

// The chooser over the start screen while the game shows it and no player is chosen; else the
// start screen with who plays. `menuVisible` is the game's latest word on its start screen and
// `inGame` whether it shows a game; the start screen after a game brings the chooser back, so
// the next resident is never taken for the last.
export function placeChooser(menuVisible = menuWanted, inGame = false) {
  readSwitch();
  if (inGame) gameShown = true;
  if (menuVisible && gameShown) {
    gameShown = false;
    if (on && addressPlayerCode() === "") {
      choosing = true;
      chosen = null;
    }
  }
  menuWanted = menuVisible;
  const showChooser = menuVisible && on && choosing;
  const appeared = showChooser && ui.chooser.hidden;
  ui.chooser.hidden = !showChooser;
  if (showChooser) ui.menu.hidden = true;
  const player = addressPlayerCode() || (on && chosen !== null ? label(chosen) : "");
  ui.menuPlayer.hidden = player === "";
  ui.menuPlayer.textContent = player === "" ? "" : `이용자: ${player}`;
  const refused = refusedCodeLine();
  for (const notice of [ui.menuPlayerNotice, ui.chooserNotice]) {
    notice.hidden = refused === "";
    notice.textContent = refused;
  }
  ui.changePlayerButton.hidden = !on;
  if (appeared) {
    pressChangedAt = Math.max(pressChangedAt, lastPointerClickAt);
    managing = false;
    page = 0;
    showList();
    focusList();
  }
}

function choose(player) {
  chosen = player;
  choosing = false;
  ui.chooser.hidden = true;
  ui.menu.hidden = !menuWanted;
  placeChooser();
  if (!ui.menu.hidden) ui.startButton.focus({preventScroll: true});
}

function openForm() {
  suggested = suggestCode(devicePlayers());
  ui.chooserTitle.textContent = "새 이용자";
  ui.chooserCode.textContent = suggested;
  ui.chooserNickname.value = "";
  ui.chooserList.hidden = true;
  ui.chooserNew.parentElement.hidden = true;
  ui.chooserLine.textContent = "";
  ui.chooserForm.hidden = false;
  // One press takes the suggested code.
  ui.chooserAccept.focus({preventScroll: true});
}

function closeForm() {
  showList();
  focusList();
}

function addPlayer(e) {
  e.preventDefault();
  const players = devicePlayers();
  const player = {code: suggested, nickname: cleanNickname(ui.chooserNickname.value)};
  players.push(player);
  rememberPlayers(players);
  choose(player);
}

// Notes a mouse or finger click that changes the screen, which starts the guard on double taps.
function notePress(e) {
  if (e.detail > 0) pressChangedAt = e.timeStamp;
}

// A button whose click changes the screen.
function onClick(element, change) {
  element.addEventListener("click", (e) => {
    notePress(e);
    change();
  });
}

// Drops a mouse or finger click that comes within the guard after one that changed the screen.
function dropDoubleTaps(e) {
  if (e.detail > 0 && e.timeStamp - pressChangedAt < pressGuardMs) {
    e.preventDefault();
    e.stopImmediatePropagation();
  }
}

// The chooser is on by the address (?choose-player=1) or the remembered switch, and a player in
// the address (?player=) skips it. Both are read when the page first places the chooser, so that
// the game's start never waits for the device's storage.
let switchRead = false;
function readSwitch() {
  if (switchRead) return;
  switchRead = true;
  on = initialChooserOn();
  choosing = on && addressPlayerCode() === "";
  ui.chooserToggle.checked = on;
}

// Takes the game's guard on double presses (ms) from its facts.
export function setPressGuard(ms) {
  pressGuardMs = ms;
}

// Connects the chooser's buttons and the carer's switch.
export function connectChooser() {
  ui.chooserToggle.addEventListener("change", () => {
    // The carer's own turn of the switch stands over anything kept.
    switchRead = true;
    on = ui.chooserToggle.checked;
    rememberChooserOn(on);
    chosen = null;
    // Turned on, the chooser comes at once, ready for the first player.
    choosing = on && addressPlayerCode() === "";
    placeChooser();
  });
  for (const element of [ui.chooser, ui.menu]) element.addEventListener("click", dropDoubleTaps, true);
  document.addEventListener("click", (e) => {
    if (e.detail > 0) lastPointerClickAt = e.timeStamp;
  }, true);
  onClick(ui.changePlayerButton, () => {
    choosing = true;
    placeChooser();
  });
  onClick(ui.chooserPrevious, () => {
    page -= 1;
    showList();
    focusList();
  });
  onClick(ui.chooserNext, () => {
    page += 1;
    showList();
    focusList();
  });
  onClick(ui.chooserNew, openForm);
  onClick(ui.chooserCancel, closeForm);
  onClick(ui.chooserManage, () => setManaging(true));
  onClick(ui.chooserManageBack, () => setManaging(false));
  // A player's form goes back to 이용자 고치기 with the keyboard on that player.
  connectChooserEdit({onClick, notePress, back: (code) => showList(code)});
  // The accept button's click submits the form, which adds the player.
  ui.chooserAccept.addEventListener("click", notePress);
  ui.chooserForm.addEventListener("submit", addPlayer);
  // Esc in the form and on 이용자 고치기 goes back to the list, in a player's form to 이용자
  // 고치기; on the list it does nothing. An arrow key on the chooser itself brings the keyboard to
  // its first button.
  ui.chooser.addEventListener("keydown", (e) => {
    if (e.code === "Escape" && !ui.chooserForm.hidden) {
      e.preventDefault();
      closeForm();
    } else if (e.code === "Escape" && editOpen()) {
      e.preventDefault();
      closeEdit();
    } else if (e.code === "Escape" && managing) {
      e.preventDefault();
      setManaging(false);
    } else if (e.target === ui.chooser && e.key.startsWith("Arrow")) {
      e.preventDefault();
      (ui.chooserList.querySelector("button") ?? ui.chooserNew).focus({preventScroll: true});
    }
  });
  // The game gives its area the keyboard at times; under the chooser it goes to the list.
  canvas.addEventListener("focus", () => {
    if (chooserShown()) focusList();
  });
}
