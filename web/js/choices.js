// The carer's choices that this device keeps (localStorage): the picture cards and assessment
// switches, the player chooser's switch and its players; and the player and seed an address gives.

// Where this device remembers the carer's choice of picture cards.
const CARD_MODE_KEY = "trivane.cardMode";
// Where this device remembers the carer's choice of the assessment.
const PLAN_MODE_KEY = "trivane.planMode";
// Where this device remembers whether the player chooser is on, and keeps its players.
const CHOOSER_KEY = "trivane.choosePlayer";
const PLAYERS_KEY = "trivane.players";

// An address parameter (?cards=pictures, ?mode=assessment) wins over the choice this device
// remembers; the first value is the one without a choice.
function initialChoice(param, key, values) {
  const asked = new URLSearchParams(location.search).get(param);
  if (values.includes(asked)) return asked;
  try {
    const kept = localStorage.getItem(key);
    return values.includes(kept) ? kept : values[0];
  } catch (e) {
    return values[0];
  }
}

function remember(key, value) {
  try {
    localStorage.setItem(key, value);
  } catch (e) {
  }
}

export const initialCardMode = () => initialChoice("cards", CARD_MODE_KEY, ["words", "pictures"]);
export const rememberCardMode = (mode) => remember(CARD_MODE_KEY, mode);
export const initialPlanMode = () => initialChoice("mode", PLAN_MODE_KEY, ["training", "assessment"]);
export const rememberPlanMode = (mode) => remember(PLAN_MODE_KEY, mode);

// The player's code and the plans' seed that the address gives (?player=, ?seed=); the game
// checks them and ignores what is not a code or a seed.
export function addressSessionChoice() {
  const params = new URLSearchParams(location.search);
  return {player: params.get("player") ?? "", seed: params.get("seed") ?? ""};
}

// The player chooser is on: by the address (?choose-player=1), else as this device remembers.
export const initialChooserOn = () => initialChoice("choose-player", CHOOSER_KEY, ["0", "1"]) === "1";
export const rememberChooserOn = (on) => remember(CHOOSER_KEY, on ? "1" : "0");

// This device's players as the chooser kept them ([{code, nickname}]); none when nothing valid is kept.
export function storedPlayers() {
  try {
    const list = JSON.parse(localStorage.getItem(PLAYERS_KEY) ?? "[]");
    return Array.isArray(list) ? list : [];
  } catch (e) {
    return [];
  }
}

export const rememberPlayers = (players) => remember(PLAYERS_KEY, JSON.stringify(players));
