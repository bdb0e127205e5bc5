// The game's side of the page bridge in a real page: what consumeAction() returns is taken by
// kind, and a page whose methods throw does not stop the game.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openGame, questionOf } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

test("page values of every kind: only a text that names an action starts the game", async () => {
  const {page, game} = session;
  const since = await game.count();
  await page.evaluate(() => {
    const pageUi = globalThis.__kelvoGameUi;
    window.__pageUi = pageUi;
    window.__focusCalls = 0;
    // One value per frame; a String object is neither a string nor a number, and reads "start".
    const values = [0, false, "", null, 5, true, {toString: () => "next"}, new String("start")];
    globalThis.__kelvoGameUi = {
      focusCanvas() {
        window.__focusCalls++;
        pageUi.focusCanvas();
      },
      consumeAction: () => values.shift(),
      setState: (json) => pageUi.setState(json),
    };
  });
  const {payload} = await game.waitFor((p) => p.hudVisible, {since});
  assert.equal(questionOf(payload), "문항 1 / 10");
  assert.equal(await page.evaluate(() => window.__focusCalls), 1, "focus only after the handled action");
});

test("a page whose methods all throw leaves the game running", async () => {
  const {page, game} = session;
  await page.evaluate(() => {
    globalThis.__kelvoGameUi = {
      focusCanvas() { throw new Error("focus"); },
      consumeAction() { throw new Error("consume"); },
      setState() { throw new Error("state"); },
    };
  });
  await page.locator("#canvas").focus();
  const answered = await game.count();
  await page.keyboard.press("Space");
  // Past the right/wrong message of that answer.
  const {index} = await game.waitFor((p) => p.toastText !== "", {since: answered});
  await game.waitFor((p) => p.toastText === "", {since: index});
  const since = await game.count();
  await page.evaluate(() => { globalThis.__kelvoGameUi = window.__pageUi; });
  await page.keyboard.press("Space");
  const {payload} = await game.waitFor((p) => p.toastText !== "", {since});
  assert.equal(questionOf(payload), "문항 2 / 10", "the answer given while setState threw was taken");
  assert.deepEqual(game.errors, []);
});
