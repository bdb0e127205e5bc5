// The player chooser in the browser: ?choose-player=1 brings it in place of the start screen with
// the keyboard on the chooser itself (no player's button looks chosen, Space and Enter press none
// until Tab or an arrow reaches one), a new player takes the suggested code with one press, the
// chosen code reaches the trial rows (the nickname never does), every game ends on the chooser
// again, axe finds nothing on it, the second press of a double tap is dropped, the list and the
// carer's switch are remembered after a reload, and an address's ?player= shows on the start
// screen, or is refused there in one line when it is no code.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { BASE_URL, TRIAL_FILE, axeViolations, openGame, playOneAnswer } from "./harness.mjs";

const NICKNAME = "김 할머니";

let session;
before(async () => {
  session = await openGame({load: false});
});
after(async () => {
  await session?.close();
});

const shown = (page, selector) => page.locator(selector).isVisible();

test("?choose-player=1: a new player with the suggested code, one answer, the row carries the code", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL + "?choose-player=1");
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  assert.equal(await shown(page, "#chooser"), true);
  assert.equal(await shown(page, "#start-button"), false, "the chooser stands in place of the start screen");
  assert.equal(await game.activeElementId(), "chooser", "the keyboard is on the chooser, on no button");
  assert.deepEqual(await axeViolations(page), [], "empty chooser");
  await page.keyboard.press("Enter");
  assert.equal(await shown(page, "#chooser-form"), false, "Enter before a key reached a button presses none");

  await page.keyboard.press("ArrowDown");
  assert.equal(await game.activeElementId(), "chooser-new", "with no player yet, an arrow key reaches 새 이용자");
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
  assert.equal(await shown(page, "#chooser"), true, "the game left, the chooser is back for the next player");
  assert.equal(await shown(page, "#start-button"), false);
  assert.equal(await game.activeElementId(), "chooser");
  const since = await game.count();
  await page.keyboard.press("Space");
  await game.gameFrames(10);
  const after = (await game.records()).slice(since).map((r) => r.payload);
  assert.equal(after.some((p) => p.hudVisible), false, "a Space there starts nothing");
  assert.equal(await shown(page, "#chooser"), true);
  const rows = await game.csvRows(TRIAL_FILE);
  assert.deepEqual(rows.map((row) => row.player), [code]);
  const logs = Buffer.from(await game.fileBytes(TRIAL_FILE)).toString("utf8");
  assert.equal(logs.includes(NICKNAME), false, "the nickname never reaches the trial log");
  assert.deepEqual(game.errors, []);
});

test("the list is remembered after a reload; Tab reaches the players; axe-clean", async () => {
  const {page, game} = session;
  // The address has no ?choose-player= now: the switch turned on is remembered. The carer's
  // switch is on the start screen, after a player is chosen. (A press comes past the guard on
  // double taps that the last choice by a press started.)
  await game.pastPressGuard();
  await page.locator("#chooser-list button").first().click();
  await game.pastPressGuard();
  await page.locator("#chooser-choice").click();
  assert.equal(await page.isChecked("#chooser-toggle"), false);
  await page.locator("#chooser-choice").click();
  assert.equal(await shown(page, "#chooser"), true, "turned on, the chooser comes at once");
  // It came by a press, whose guard runs before the double tap below.
  await game.pastPressGuard();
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
  assert.equal(await game.activeElementId(), "chooser", "the keyboard lands on the chooser, on no player");
  await page.keyboard.press("Space");
  assert.equal(await shown(page, "#chooser"), true, "Space before a key reached a player chooses no one");
  assert.deepEqual(await axeViolations(page), [], "chooser with players");

  // Tab goes through the players, then 새 이용자; Space on the second player chooses them.
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), labels[0]);
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), second);
  await page.keyboard.press("Space");
  assert.equal(await page.locator("#menu-player").textContent(), `이용자: ${second}`);
  await playOneAnswer(game);
  assert.equal((await game.csvRows(TRIAL_FILE)).at(-1).player, second);
  assert.equal(await shown(page, "#chooser"), true, "after the game, the chooser again");

  // 이용자 바꾸기 brings the chooser back.
  await page.keyboard.press("Tab");
  await page.keyboard.press("Space");
  assert.equal(await shown(page, "#chooser"), false);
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
  assert.equal(await page.locator("#menu-player").textContent(), "이용자: B2", "the start screen says who plays");
  assert.equal(await shown(page, "#menu-player-notice"), false);
  await playOneAnswer(game);
  assert.equal((await game.csvRows(TRIAL_FILE)).at(-1).player, "B2");
  assert.equal(await shown(page, "#chooser"), false, "a code in the address plays on after a game");
});

const REFUSED = "번호 'A7K2!'는 쓸 수 없습니다. 번호는 영문자와 숫자 1~12자입니다.";

test("?player=A7K2! is refused on the start screen in one line, and the session has no code", async () => {
  const {page, game} = session;
  await page.evaluate(() => localStorage.setItem("trivane.choosePlayer", "0"));
  await page.goto(BASE_URL + "?player=A7K2!");
  await game.waitFor((p) => p.menuVisible === true, {since: 0, timeout: 30000});
  assert.equal(await page.locator("#menu-player-notice").textContent(), REFUSED);
  assert.equal(await shown(page, "#menu-player"), false);
  await playOneAnswer(game);
  assert.equal((await game.csvRows(TRIAL_FILE)).at(-1).player, "");
  assert.equal(await shown(page, "#menu-player-notice"), true, "the line stays for as long as the page is open");
  assert.deepEqual(await axeViolations(page), [], "start screen with the refused code");

  // With the chooser on, the chooser comes first and says so.
  await page.goto(BASE_URL + "?choose-player=1&player=A7K2!");
  await game.waitFor((p) => p.menuVisible === true, {since: 0, timeout: 30000});
  assert.equal(await shown(page, "#chooser"), true);
  assert.equal(await page.locator("#chooser-notice").textContent(), REFUSED);
});
