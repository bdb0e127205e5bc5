// A still screen lets the page rest: once nothing changes, the game's loop runs a few frames a
// second instead of one per animation frame, and any input wakes it at once.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { MESSAGE_MS, openGame, questionOf } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame({hasTouch: true});
});
after(async () => {
  await session?.close();
});

// "rAF" while the loop runs every animation frame, "timeout" while it rests.
const loopMethod = (page) => page.evaluate(() => Browser.mainLoop.method);
const waitForRest = (page) =>
  page.waitForFunction(() => Browser.mainLoop.method === "timeout", null, {timeout: 5000});

test("a still screen rests, and a button, a key and a tap each wake it and are answered", async () => {
  const {page, game} = session;
  await waitForRest(page);

  // A screen reader's activation is a bare click event, with no pointer or key before it.
  let since = await game.count();
  const woken = await page.evaluate(() => {
    document.getElementById("start-button").click();
    return Browser.mainLoop.method;
  });
  assert.equal(woken, "rAF");
  await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});

  await waitForRest(page);
  since = await game.count();
  await page.keyboard.press("Space");
  const answered = await game.waitFor((p) => p.toastText !== "", {since});
  // The message counts out at the full frame rate: the loop does not rest while it shows.
  await game.untilPageTime(answered.at + MESSAGE_MS * 0.6);
  assert.equal(await loopMethod(page), "rAF");
  const next = await game.waitFor((p) => p.toastText === "", {since: answered.index});
  const shownMs = next.at - answered.at;
  assert.ok(shownMs > MESSAGE_MS - 100 && shownMs < MESSAGE_MS + 500, `the message showed for ${shownMs} ms`);

  await waitForRest(page);
  since = await game.count();
  const point = await game.optionPoint(next.payload, 1);
  await page.touchscreen.tap(point.x, point.y);
  await game.waitFor((p) => p.toastText !== "", {since});
  assert.deepEqual(game.errors, []);
});
