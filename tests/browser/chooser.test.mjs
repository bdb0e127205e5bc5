// The player chooser in the browser: ?choose-player=1 brings it in place of the start screen with
// the keyboard on its first player, a new player takes the suggested code with one press, the
// chosen code reaches the trial rows (the nickname never does), axe finds nothing on it, the
// second press of a double tap is dropped, and the list and the carer's switch are remembered
// after a reload.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { BASE_URL, TRIAL_FILE, axeViolations, openGame } from "./harness.mjs";

const NICKNAME = "김 할머니";

let session;
before(async () => {
  session = await openGame({load: false});
});
after(async () => {
  await session?.close();
});

// Plays one answer from the start screen by Space and goes back to it with Esc.
async function playOneAnswer(game) {
  const {page} = game;
  let since = await game.count();
  await page.locator("#start-button").press("Enter");
  let {index} = await game.waitFor((p) => p.hudVisible && p.toastText === "", {since});
  await page.locator("#canvas").focus();
  await page.keyboard.press("Space");
  ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
  since = await game.count();
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible === true, {since});
}

const shown = (page, selector) => page.locator(selector).isVisible();

test("?choose-player=1: a new player with the suggested code, one answer, the row carries the code", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL + "?choose-player=1");
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  assert.equal(await shown(page, "#chooser"), true);
  assert.equal(await shown(page, "#start-button"), false, "the chooser stands in place of the start screen");
  assert.equal(await game.activeElementId(), "chooser-new", "with no player yet, the keyboard is on 새 이용자");
  assert.deepEqual(await axeViolations(page), [], "empty chooser");

  await page.keyboard.press("Enter");
  assert.equal(await game.activeElementId(), "chooser-accept", "one press takes the suggested code");
  const code = await page.locator("#chooser-code").textContent();
  assert.match(code, /^[34679ACDEFGHJKMNPQRTUVWXY]{4}$/);
  await page.locator("#chooser-nickname").fill(NICKNAME);
  assert.deepEqual(await axeViolations(page), [], "new player's form");
  await page.locator("#chooser-accept").click();

  assert.equal(await shown(page, "#chooser"), false);
  assert.equal(await page.locator("#menu-player").textContent(), `이용자: ${code} (${NICKNAME})`);
  assert.equal(await game.activeElementId(), "start-button");
  await playOneAnswer(game);
  const rows = await game.csvRows(TRIAL_FILE);
  assert.deepEqual(rows.map((row) => row.player), [code]);
  const logs = Buffer.from(await game.fileBytes(TRIAL_FILE)).toString("utf8");
  assert.equal(logs.includes(NICKNAME), false, "the nickname never reaches the trial log");
  assert.deepEqual(game.errors, []);
});

test("the list is remembered after a reload; the keyboard lands on the first player; axe-clean", async () => {
  const {page, game} = session;
  // The address has no ?choose-player= now: the switch turned on is remembered. (A press comes
  // past the guard on double taps that the last choice by a press started.)
  await game.pastPressGuard();
  await page.locator("#chooser-choice").click();
  assert.equal(await page.isChecked("#chooser-toggle"), false);
  await page.locator("#chooser-choice").click();
  assert.equal(await shown(page, "#chooser"), true, "turned on, the chooser comes at once");
  // A double tap: its second press lands on the form that the first one opened, and is dropped.
  await page.evaluate(() => {
    for (const id of ["chooser-new", "chooser-accept"]) {
      document.getElementById(id).dispatchEvent(new MouseEvent("click", {bubbles: true, cancelable: true, detail: 1}));
    }
  });
  assert.equal(await shown(page, "#chooser-form"), true, "a press within the guard is dropped");
  const second = await page.locator("#chooser-code").textContent();
  await game.pastPressGuard();
  await page.locator("#chooser-accept").click();
  assert.equal(await shown(page, "#chooser"), false);

  await page.goto(BASE_URL);
  await game.waitFor((p) => p.menuVisible === true, {since: 0, timeout: 30000});
  assert.equal(await shown(page, "#chooser"), true);
  const labels = await page.locator("#chooser-list button").allTextContents();
  assert.equal(labels.length, 2);
  assert.match(labels[0], new RegExp(`^[A-Z0-9]{4} \\(${NICKNAME}\\)$`));
  assert.equal(labels[1], second);
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), labels[0],
    "the keyboard lands on the first player's button");
  assert.deepEqual(await axeViolations(page), [], "chooser with players");

  // Tab goes through the players, then 새 이용자; Space on the second player chooses them.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), second);
  await page.keyboard.press("Space");
  assert.equal(await page.locator("#menu-player").textContent(), `이용자: ${second}`);
  await playOneAnswer(game);
  assert.equal((await game.csvRows(TRIAL_FILE)).at(-1).player, second);

  // 이용자 바꾸기 brings the chooser back.
  await page.locator("#change-player-button").click();
  assert.equal(await shown(page, "#chooser"), true);
  assert.deepEqual(game.errors, []);
});

test("?player= skips the chooser for that code", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL + "?choose-player=1&player=b2");
  await game.waitFor((p) => p.menuVisible === true, {since: 0, timeout: 30000});
  assert.equal(await shown(page, "#chooser"), false);
  assert.equal(await shown(page, "#start-button"), true);
  await playOneAnswer(game);
  assert.equal((await game.csvRows(TRIAL_FILE)).at(-1).player, "B2");
});
