// Phones and tablets in both orientations, and a visit without a connection after one with it.
import assert from "node:assert/strict";
import { test } from "node:test";
import { BASE_URL, openGame, questionOf } from "./harness.mjs";

const VIEWPORTS = [
  {width: 390, height: 844, turn: true},
  {width: 844, height: 390, turn: false},
  {width: 768, height: 1024, turn: false},
  {width: 1024, height: 768, turn: false},
  {width: 1280, height: 800, turn: false},
];

for (const {width, height, turn} of VIEWPORTS) {
  test(`${width}x${height} with touch: ${turn ? "a prompt to turn the screen" : "pile texts of 16 px or more, buttons of 60 px"}`, async () => {
    const session = await openGame({hasTouch: true, viewport: {width, height}});
    try {
      const {page, game} = session;
      await page.waitForTimeout(300);
      await game.screenshot(`device-${width}x${height}-menu.png`);
      assert.equal(await page.isVisible("#turn-prompt"), turn);
      if (turn) return;
      const heights = await page.$$eval("button", (buttons) =>
        buttons.filter((b) => b.checkVisibility()).map((b) => [b.id, b.getBoundingClientRect().height]));
      for (const [id, h] of heights) assert.ok(h >= 60, `${id} is ${h} px high`);
      // The whole start screen fits without scrolling, the picture-card switch included.
      const menu = await page.$eval("#menu", (m) => [m.scrollHeight, m.clientHeight]);
      assert.ok(menu[0] <= menu[1], `the start screen needs ${menu[0]} px of ${menu[1]}`);
      assert.ok((await page.locator("#cards-choice").boundingBox()).height >= 60);

      const since = await game.count();
      await page.tap("#start-button");
      await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
      await page.waitForTimeout(300);
      await game.screenshot(`device-${width}x${height}-trial.png`);
      const sizes = await page.$$eval("#blocks .block", (blocks) => blocks.map((b) => parseFloat(getComputedStyle(b).fontSize)));
      for (const size of sizes.slice(1)) assert.ok(size >= 16, `pile text ${size} px`);
      assert.deepEqual(game.errors, []);
    } finally {
      await session.close();
    }
  });
}

test("after one visit the game starts without a connection, says so, and a card can be answered", async () => {
  const session = await openGame();
  try {
    const {page, game, context} = session;
    await page.waitForFunction(() => navigator.serviceWorker.ready.then((r) => !!r.active), null, {timeout: 20000});
    await game.load({reload: true});
    assert.ok(await page.isHidden("#offline-note"));
    await context.setOffline(true);
    await page.goto(BASE_URL);
    await game.waitFor((p) => p.menuVisible, {timeout: 30000});
    await page.waitForSelector("#offline-note", {state: "visible"});
    await page.locator("#canvas").focus();
    const since = await game.count();
    await page.keyboard.press("Space");
    const {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
    await page.keyboard.press("Space");
    await game.waitFor((p) => p.toastText !== "", {since: index});
    await game.screenshot("offline-answer.png");
  } finally {
    await session.context.setOffline(false);
    await session.close();
  }
});
