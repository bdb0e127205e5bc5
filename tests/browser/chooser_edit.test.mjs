// 이용자 고치기 in the browser: a list kept before players could be hidden reads as shown; a
// player renamed keeps the code (Enter in the field takes the nickname, and the list shows it);
// a player hidden leaves the list, with their trial rows untouched, stays hidden after a reload
// and comes back with 다시 보이기; Esc goes back a step at a time; axe finds nothing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { BASE_URL, TRIAL_FILE, axeViolations, openGame, playOneAnswer } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame({load: false});
});
after(async () => {
  await session?.close();
});

const shown = (page, selector) => page.locator(selector).isVisible();
const labels = (page) => page.locator("#chooser-list button").allTextContents();
const kept = (page) => page.evaluate(() => JSON.parse(localStorage.getItem("trivane.players")));

// A deliberate press, past the guard on double taps.
async function press(game, locator) {
  await game.pastPressGuard();
  await locator.click();
}

test("a player renamed keeps the code; a player hidden keeps their rows and comes back", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL);
  await page.evaluate(() => localStorage.setItem("trivane.players",
    JSON.stringify([{code: "A7K2", nickname: "김 할머니"}, {code: "M3QX", nickname: ""}])));
  await page.goto(BASE_URL + "?choose-player=1");
  await game.waitFor((p) => p.menuVisible === true, {since: 0, timeout: 30000});
  assert.deepEqual(await labels(page), ["A7K2 (김 할머니)", "M3QX"], "a list kept before hiding reads as shown");
  await press(game, page.locator("#chooser-list button", {hasText: "M3QX"}));
  await playOneAnswer(game);
  const rows = await game.fileBytes(TRIAL_FILE);

  await press(game, page.locator("#chooser-manage"));
  assert.equal(await page.locator("#chooser-title").textContent(), "이용자 고치기");
  assert.equal(await shown(page, "#chooser-new"), false);
  assert.deepEqual(await axeViolations(page), [], "이용자 고치기");
  await press(game, page.locator("#chooser-list button").first());
  assert.equal(await shown(page, "#chooser-edit"), true);
  assert.equal(await game.activeElementId(), "chooser-edit-nickname");
  assert.equal(await page.inputValue("#chooser-edit-nickname"), "김 할머니");
  assert.equal(await page.locator("#chooser-edit-code").textContent(), "A7K2");
  assert.deepEqual(await axeViolations(page), [], "a player's form");
  await page.locator("#chooser-edit-nickname").fill("김순자");
  await page.keyboard.press("Enter");
  assert.equal(await shown(page, "#chooser-edit"), false, "Enter in the field takes the nickname");
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), "A7K2 (김순자)");

  await press(game, page.locator("#chooser-list button", {hasText: "M3QX"}));
  assert.equal(await page.locator("#chooser-hide").textContent(), "목록에서 숨기기");
  await press(game, page.locator("#chooser-hide"));
  assert.deepEqual(await labels(page), ["A7K2 (김순자)", "M3QX · 숨김"]);
  await page.keyboard.press("Escape");
  assert.equal(await page.locator("#chooser-title").textContent(), "누가 하시나요?");
  assert.deepEqual(await labels(page), ["A7K2 (김순자)"]);
  assert.deepEqual(await kept(page), [
    {code: "A7K2", nickname: "김순자", hidden: false}, {code: "M3QX", nickname: "", hidden: true}]);
  assert.deepEqual(await game.fileBytes(TRIAL_FILE), rows, "hiding touches no record");

  await page.goto(BASE_URL + "?choose-player=1");
  await game.waitFor((p) => p.menuVisible === true, {since: 0, timeout: 30000});
  assert.deepEqual(await labels(page), ["A7K2 (김순자)"], "hidden after a reload too");
  await press(game, page.locator("#chooser-manage"));
  await press(game, page.locator("#chooser-list button", {hasText: "M3QX"}));
  assert.equal(await page.locator("#chooser-hide").textContent(), "다시 보이기");
  await press(game, page.locator("#chooser-hide"));
  await page.keyboard.press("Escape");
  assert.deepEqual(await labels(page), ["A7K2 (김순자)", "M3QX"]);

  await press(game, page.locator("#chooser-list button").first());
  assert.equal(await page.locator("#menu-player").textContent(), "이용자: A7K2 (김순자)");
  await playOneAnswer(game);
  assert.deepEqual((await game.csvRows(TRIAL_FILE)).map((row) => row.player), ["M3QX", "A7K2"]);
  assert.equal(Buffer.from(await game.fileBytes(TRIAL_FILE)).toString("utf8").includes("김순자"), false);
  assert.deepEqual(game.errors, []);
});

test("Esc in a player's form goes back to 이용자 고치기, and from there to the list", async () => {
  const {page, game} = session;
  await press(game, page.locator("#chooser-manage"));
  await press(game, page.locator("#chooser-list button").first());
  await page.locator("#chooser-edit-nickname").fill("바뀌지 않음");
  await page.keyboard.press("Escape");
  assert.equal(await page.locator("#chooser-title").textContent(), "이용자 고치기");
  assert.equal(await page.evaluate(() => document.activeElement?.textContent), "A7K2 (김순자)");
  await page.keyboard.press("Escape");
  assert.equal(await page.locator("#chooser-title").textContent(), "누가 하시나요?");
  assert.deepEqual(await labels(page), ["A7K2 (김순자)", "M3QX"], "Esc changed no nickname");
});
