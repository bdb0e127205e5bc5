// This device's players as the chooser reads them from its storage (choices.js): codes as the game
// takes them, clean nicknames, hidden players kept with their mark; and the codes it suggests.
import { storedPlayers } from "./choices.js";

// The length of a suggested code and the longest nickname, in characters.
const CODE_LENGTH = 4;
export const NICKNAME_LENGTH = 16;
// The characters of suggested codes: none that is read as another (0/O, 1/I/L, 2/Z, 5/S, 8/B).
const CODE_ALPHABET = "34679ACDEFGHJKMNPQRTUVWXY";
// A player code as the game takes it: 1 to 12 letters and digits.
export const CODE_PATTERN = /^[A-Za-z0-9]{1,12}$/;

// The nickname as it is kept: no control characters, at most NICKNAME_LENGTH characters, trimmed.
export function cleanNickname(text) {
  const kept = Array.from(String(text ?? "")).filter((c) => !/[\u0000-\u001f\u007f-\u009f\u2028\u2029]/.test(c));
  return Array.from(kept.join("").trimStart()).slice(0, NICKNAME_LENGTH).join("").trimEnd();
}

// This device's players, hidden ones too; entries that are not a code, or a code seen before, are
// left out, and an entry kept before players could be hidden is shown.
export function devicePlayers() {
  const players = [];
  for (const entry of storedPlayers()) {
    const code = String(entry?.code ?? "").toUpperCase();
    if (!CODE_PATTERN.test(code) || players.some((p) => p.code === code)) continue;
    players.push({code, nickname: cleanNickname(entry?.nickname), hidden: entry?.hidden === true});
  }
  return players;
}

// "A7K2 (김 할머니)", or the code alone without a nickname.
export const label = (player) => (player.nickname ? `${player.code} (${player.nickname})` : player.code);

// A code of CODE_LENGTH characters that none of this device's players has, hidden ones included.
export function suggestCode(players) {
  for (;;) {
    const draws = crypto.getRandomValues(new Uint32Array(CODE_LENGTH));
    const code = Array.from(draws, (d) => CODE_ALPHABET[d % CODE_ALPHABET.length]).join("");
    if (!players.some((p) => p.code === code)) return code;
  }
}
