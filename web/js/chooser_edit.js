// The chooser's form for one player, opened from 이용자 고치기: a carer gives the player another
// nickname (the code stays, and with it every record) or hides them from the list, and shows them
// again. The list stays in this device's storage (choices.js), as the chooser's does.
import { rememberPlayers } from "./choices.js";
import { cleanNickname, devicePlayers } from "./players.js";
import { ui } from "./ui.js";

// The code of the player in the form; empty while it is closed.
let editing = "";
// Shows 이용자 고치기 again with the keyboard on the player of this code.
let backToList = () => {};

// Whether a player's form shows.
export const editOpen = () => !ui.chooserEdit.hidden;

// The form for `player`, their nickname in its field, which has the keyboard.
export function openEdit(player) {
  editing = player.code;
  ui.chooserTitle.textContent = "이용자 고치기";
  ui.chooserEditCode.textContent = player.code;
  ui.chooserEditNickname.value = player.nickname;
  ui.chooserHide.textContent = player.hidden ? "다시 보이기" : "목록에서 숨기기";
  ui.chooserList.hidden = true;
  ui.chooserNew.parentElement.hidden = true;
  ui.chooserLine.textContent = "";
  ui.chooserEdit.hidden = false;
  ui.chooserEditNickname.focus({preventScroll: true});
}

// Back to 이용자 고치기, on the player of the form.
export function closeEdit() {
  const code = editing;
  editing = "";
  ui.chooserEdit.hidden = true;
  backToList(code);
}

// Changes the player of the form in the kept list, then goes back.
function change(apply) {
  const players = devicePlayers();
  const player = players.find((p) => p.code === editing);
  if (player) {
    apply(player);
    rememberPlayers(players);
  }
  closeEdit();
}

// Connects the form's buttons: `onClick` for a button that changes the screen, `notePress` for
// the submit button's own click (its submit does the change), `back` to show 이용자 고치기.
export function connectChooserEdit({onClick, notePress, back}) {
  backToList = back;
  // Enter in the field submits the form, as 이 별명으로 바꾸기 does.
  ui.chooserRename.addEventListener("click", notePress);
  ui.chooserEdit.addEventListener("submit", (e) => {
    e.preventDefault();
    change((player) => {
      player.nickname = cleanNickname(ui.chooserEditNickname.value);
    });
  });
  onClick(ui.chooserHide, () => change((player) => {
    player.hidden = !player.hidden;
  }));
  onClick(ui.chooserEditCancel, closeEdit);
}
