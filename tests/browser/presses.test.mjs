// Double clicks and double taps: the second press of a pair that starts a game or a level is
// meant for the button, not for the first card, which the player has not seen yet.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { MESSAGE_MS, openGame, questionOf, TRIAL_FILE } from "./harness.mjs";

const GAPS_MS = [80, 150, 250, 400];

// The page's clock is Playwright's, which flows as time does and can play a right/wrong
// message's time at once.
let session;
before(async () => {
  session = await openGame({hasTouch: true, prepare: (context) => context.clock.install()});
});
after(async () => {
  await session?.close();
});

async function trialRows(game) {
  return (await game.csvRows(TRIAL_FILE)) ?? [];
}

// Two presses `gap` ms apart by the page's clock at a client point, by mouse or by touch.
async function doublePress(game, point, gap, touch) {
  const {page} = game;
  const press = () => (touch ? page.touchscreen.tap(point.x, point.y) : page.mouse.click(point.x, point.y));
  await press();
  await game.untilPageTime(await page.evaluate(() => window.__trivaneLastPressAt) + gap);
  await press();
}

function centre(box) {
  return {x: box.x + box.width / 2, y: box.y + box.height / 2};
}

// True when the client point lies on one of the trial's piles.
async function onAPile(game, payload, point) {
  for (let i = 0; i < 4; i++) {
    const block = payload.contentBlocks[1 + i];
    const topLeft = await game.clientPoint(block.x, block.y);
    const bottomRight = await game.clientPoint(block.x + block.w, block.y + block.h);
    if (point.x >= topLeft.x && point.x < bottomRight.x && point.y >= topLeft.y && point.y < bottomRight.y) return true;
  }
  return false;
}

// Waits past the guard, then fails if any payload from `since` on showed a right/wrong message.
async function assertUnanswered(game, since) {
  await game.pastPressGuard();
  await game.gameFrames(1);
  const shown = (await game.records()).slice(since).map((r) => r.payload.toastText).filter((t) => t !== "");
  assert.deepEqual(shown, [], "the second press answered the first card");
}

// A single press on a pile after the guard answers it.
async function answerByPress(game, touch) {
  const payload = await game.last();
  const point = await game.optionPoint(payload, 1);
  const since = await game.count();
  if (touch) await game.page.touchscreen.tap(point.x, point.y);
  else await game.page.mouse.click(point.x, point.y);
  const {index} = await game.waitFor((p) => p.toastText !== "", {since});
  await game.page.clock.runFor(MESSAGE_MS);
  await game.waitFor((p) => p.toastText === "" || p.modalVisible, {since: index});
}

async function backToMenu(game) {
  const since = await game.count();
  await game.page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible, {since});
}

for (const touch of [false, true]) {
  const how = touch ? "double tap" : "double click";
  test(`a ${how} on 시작하기 opens the first card unanswered; a press after the guard answers`, async () => {
    const {page, game} = session;
    for (const gap of GAPS_MS) {
      const rowsBefore = (await trialRows(game)).length;
      const point = centre(await page.locator("#start-button").boundingBox());
      const since = await game.count();
      await doublePress(game, point, gap, touch);
      const {payload} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
      assert.ok(await onAPile(game, payload, point), "the second press lands where a pile is drawn");
      await assertUnanswered(game, since);
      assert.equal((await trialRows(game)).length, rowsBefore, `${gap} ms: the trial log got a row`);

      await answerByPress(game, touch);
      assert.equal((await trialRows(game)).length, rowsBefore + 1, `${gap} ms: a later press answers`);
      await backToMenu(game);
    }
    assert.deepEqual(game.errors, []);
  });
}

test("a double click or tap on 다음 단계 opens the next level's first card unanswered", async () => {
  const {page, game} = session;
  for (const [n, gap] of GAPS_MS.entries()) {
    const touch = n % 2 === 1;
    if ((await game.last()).menuVisible) {
      const since = await game.count();
      await page.click("#start-button");
      await game.waitFor((p) => p.hudVisible, {since});
    }
    // Answer the level by keys (keys are never held back) until its dialog shows, each message's
    // time played at once.
    let dialog;
    while (!dialog) {
      const since = await game.count();
      await page.keyboard.press("Space");
      const {index} = await game.waitFor((p) => p.toastText !== "", {since});
      await page.clock.runFor(MESSAGE_MS);
      const next = await game.waitFor((p) => p.toastText === "" || p.modalVisible, {since: index});
      if (next.payload.modalVisible && next.payload.primaryAction === "next") dialog = next.payload;
    }
    const rowsBefore = (await trialRows(game)).length;
    const point = centre(await page.locator("#modal-primary").boundingBox());
    const since = await game.count();
    await doublePress(game, point, gap, touch);
    const {payload} = await game.waitFor((p) => p.hudVisible && questionOf(p).startsWith("문항 1 /"), {since});
    assert.ok(await onAPile(game, payload, point), "the second press lands where a pile is drawn");
    await assertUnanswered(game, since);
    assert.equal((await trialRows(game)).length, rowsBefore, `${gap} ms: the trial log got a row`);
    await answerByPress(game, touch);
    assert.equal((await trialRows(game)).length, rowsBefore + 1);
  }
  assert.deepEqual(game.errors, []);
});

test("the 게임 안내 button opens the guide with its text, and 메인으로 closes it", async () => {
  const {page, game} = session;
  if (!(await game.last()).menuVisible) await backToMenu(game);
  const since = await game.count();
  await page.locator("#guide-button").tap();
  const {payload} = await game.waitFor((p) => p.modalVisible && p.modalKind === "guide", {since});
  assert.ok(payload.modalLines.includes("- 시간 제한이 없습니다."), JSON.stringify(payload.modalLines));
  assert.ok(await page.isVisible("#modal-lines li"));
  await game.screenshot("guide-dialog.png");
  const back = await game.count();
  await page.locator("#modal-primary").click();
  await game.waitFor((p) => p.menuVisible, {since: back});
  assert.deepEqual(game.errors, []);
});
