// One touch is one press: a tap never also arrives as a mouse press.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openGame, questionOf, SESSION_FILE, TRIAL_FILE } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame({hasTouch: true});
});
after(async () => {
  await session?.close();
});

// Fails if any payload from index `since` on, until the game's guard on double presses has
// passed (a later press would be one of its own), shows a right/wrong message.
async function noAnswerPastGuard(game, since) {
  await game.pastPressGuard();
  await game.gameFrames();
  const records = await game.records();
  const answered = records.slice(since).filter((r) => r.payload.toastText !== "");
  assert.deepEqual(answered.map((r) => r.payload.toastText), [], "a press answered the trial");
}

test("a tap on the start button starts a game without answering its first trial", async () => {
  const {page, game} = session;
  const start = await page.locator("#start-button").boundingBox();
  await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
  const {payload, index} = await game.waitFor((p) => p.hudVisible);
  assert.equal(questionOf(payload), "문항 1 / 10");
  // Past the game's guard against double presses, so the next tap is a press of its own.
  await noAnswerPastGuard(game, index);
});

test("a tap on a pile answers exactly once, as a touch", async () => {
  const {page, game} = session;
  const last = await game.last();
  const point = await game.optionPoint(last, 2);
  const since = await game.count();
  await page.touchscreen.tap(point.x, point.y);
  let {index} = await game.waitFor((p) => p.toastText !== "", {since});
  ({index} = await game.waitFor((p) => questionOf(p) === "문항 2 / 10" && p.toastText === "", {since: index}));
  await noAnswerPastGuard(game, index);
  const trials = await game.csvRows(TRIAL_FILE);
  if (trials !== null) {
    assert.equal(trials.length, 1);
    assert.equal(trials[0].input, "touch");
  }
});

test("a tap on the canvas on the menu starts a game and does not also answer", async () => {
  const {page, game} = session;
  const trial = await game.last();
  await page.keyboard.press("Escape");
  let {index} = await game.waitFor((p) => p.menuVisible, {since: await game.count() - 1});
  // Without the page's blocker the tap reaches the game itself, right where a pile will be.
  await page.evaluate(() => {
    document.getElementById("blocker").hidden = true;
    document.getElementById("menu").hidden = true;
  });
  const point = await game.optionPoint(trial, 0);
  await page.touchscreen.tap(point.x, point.y);
  ({index} = await game.waitFor((p) => p.hudVisible, {since: index}));
  assert.equal(questionOf(await game.last()), "문항 1 / 10");
  await noAnswerPastGuard(game, index);
  assert.deepEqual(game.errors, []);
});

test("with a metrics object that cannot be read, a tap still lands on its pile", async () => {
  const {page, game} = session;
  const trial = await game.last();
  const before = (await game.csvRows(TRIAL_FILE)) ?? [];
  await page.evaluate(() => {
    Object.defineProperty(globalThis, "__kelvoCanvasMetrics", {configurable: true, get() { throw new Error("metrics"); }});
  });
  const point = await game.optionPoint(trial, 3);
  const since = await game.count();
  await page.touchscreen.tap(point.x, point.y);
  await game.waitFor((p) => p.toastText !== "", {since});
  const trials = await game.csvRows(TRIAL_FILE);
  if (trials !== null) {
    assert.equal(trials.length, before.length + 1);
    const chosen = trials.map((row) => Number(row.chosen));
    // The earlier answer took pile 2 (third), this one pile 3 (fourth), whatever the numbering base.
    assert.equal(chosen.at(-1) - chosen[0], 1);
  }
  assert.deepEqual(game.errors, []);
});

test("the page's 메인으로 during a level asks first, and only 그만하기 ends it, not a start's second tap", async () => {
  const {page, game} = session;
  if (!(await game.last()).menuVisible) {
    await page.keyboard.press("Escape");
    await game.waitFor((p) => p.menuVisible, {since: await game.count() - 1});
  }
  const rowsBefore = ((await game.csvRows(SESSION_FILE)) ?? []).length;
  const rowsNow = async () => ((await game.csvRows(SESSION_FILE)) ?? []).length;
  assert.ok(await page.isHidden("#leave-button"), "no way out on the start screen");
  let since = await game.count();
  await page.tap("#start-button");
  let {index} = await game.waitFor((p) => p.hudVisible && p.toastText === "", {since});
  const question = questionOf(await game.last());
  // A tap that follows the start at once was meant for the start screen.
  await page.tap("#leave-button");
  await game.pastPressGuard();
  await game.gameFrames();
  assert.ok((await game.last()).hudVisible && !(await game.last()).modalVisible, "the quick second tap opened the dialog");

  const box = await page.locator("#leave-button").boundingBox();
  const view = page.viewportSize();
  assert.ok(box.height >= 48 && box.y >= 0 && box.y + box.height <= view.height, JSON.stringify(box));
  await game.screenshot("leave-button.png");
  const asked = (p) => p.modalVisible && p.modalTitle === "그만하시겠어요?";
  since = await game.count();
  await page.tap("#leave-button");
  ({index} = await game.waitFor(asked, {since}));
  const dialog = page.getByRole("dialog", {name: "그만하시겠어요?"});
  assert.ok(await dialog.isVisible());
  assert.equal(await game.activeElementId(), "modal-primary", "the keyboard starts on 계속하기");
  assert.equal(await page.textContent("#modal-primary"), "계속하기");
  assert.equal(await page.textContent("#modal-secondary"), "그만하기");
  assert.ok(await page.isHidden("#leave-button"));
  await game.screenshot("leave-dialog.png");

  // 그만하기 tapped at once after the opening was meant for the 메인으로 under the finger.
  await page.tap("#modal-secondary");
  await game.pastPressGuard();
  await game.gameFrames();
  assert.ok(asked(await game.last()), "the quick tap chose 그만하기");
  assert.equal(await rowsNow(), rowsBefore);

  // 계속하기 goes back to the same card with nothing written.
  since = await game.count();
  await dialog.getByRole("button", {name: "계속하기"}).tap();
  ({index} = await game.waitFor((p) => p.hudVisible && !p.modalVisible, {since}));
  assert.equal(questionOf(await game.last()), question);
  assert.equal((await game.last()).toastText, "");
  assert.equal(await rowsNow(), rowsBefore);

  await game.pastPressGuard();
  since = await game.count();
  await page.tap("#leave-button");
  await game.waitFor(asked, {since});
  await game.pastPressGuard();
  since = await game.count();
  await dialog.getByRole("button", {name: "그만하기"}).tap();
  ({index} = await game.waitFor((p) => p.menuVisible, {since}));
  const rows = await game.csvRows(SESSION_FILE);
  assert.equal(rows.length, rowsBefore + 1);
  assert.equal(rows.at(-1).status, "stopped");
  assert.ok(await page.isHidden("#leave-button"));
  assert.ok(await page.isVisible("#start-button"));
  assert.deepEqual(game.errors, []);
});
