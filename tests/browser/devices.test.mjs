// Phones and tablets in both orientations, a visit without a connection after one with it, and
// visits with almost no storage.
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
      await page.locator("#turn-prompt").waitFor({state: turn ? "visible" : "hidden"});
      await game.pageFrames(2);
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

      // The guide's way out stays in view while its text scrolls.
      let since = await game.count();
      await page.tap("#guide-button");
      await game.waitFor((p) => p.modalVisible && p.modalKind === "guide", {since});
      await page.locator("#modal-primary").waitFor();
      await game.pageFrames(2);
      await game.screenshot(`device-${width}x${height}-guide.png`);
      const exit = await page.locator("#modal-primary").boundingBox();
      assert.ok(exit.x >= 0 && exit.y >= 0 && exit.x + exit.width <= width && exit.y + exit.height <= height,
        `메인으로 at ${JSON.stringify(exit)}`);
      since = await game.count();
      await page.tap("#modal-primary");
      await game.waitFor((p) => p.menuVisible, {since});

      since = await game.count();
      await page.tap("#start-button");
      await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
      await page.locator("#blocks .block").nth(4).waitFor();
      await game.pageFrames(2);
      await game.screenshot(`device-${width}x${height}-trial.png`);
      const sizes = await page.$$eval("#blocks .block", (blocks) => blocks.map((b) => parseFloat(getComputedStyle(b).fontSize)));
      for (const size of sizes.slice(1)) assert.ok(size >= 16, `pile text ${size} px`);
      assert.deepEqual(game.errors, []);
    } finally {
      await session.close();
    }
  });
}

test("with a 100 KB storage quota the second visit starts, a failed save is told once, and saving resumes with room", async () => {
  const session = await openGame();
  try {
    const {page, game, context} = session;
    const cdp = await context.newCDPSession(page);
    const origin = new URL(BASE_URL).origin;
    await cdp.send("Storage.overrideQuotaForOrigin", {origin, quotaSize: 100 * 1024});
    await page.waitForFunction(() => navigator.serviceWorker.ready.then((r) => !!r.active), null, {timeout: 20000});
    await game.load({reload: true});
    // The worker answered the page's every file from the network although it could not keep them.
    assert.ok(await page.evaluate(() => !!navigator.serviceWorker.controller));

    // Saves that the full store refuses are told once; the rows stay in the tab.
    await page.evaluate(() => {
      Module.trivaneSaveLimitMs = 1500;
      window.__storageStates = [];
      window.addEventListener("trivane-storage", (e) => window.__storageStates.push(e.detail.state));
    });
    // Another store of the site takes what room is left, in ever smaller pieces.
    const filler = await page.evaluate(async () => {
      const db = await new Promise((done) => {
        const open = indexedDB.open("filler");
        open.onupgradeneeded = () => open.result.createObjectStore("f");
        open.onsuccess = () => done(open.result);
      });
      let stored = 0;
      for (const size of [16384, 4096, 1024, 256, 64]) {
        while (stored < 2000) {
          const put = await new Promise((done) => {
            const tx = db.transaction("f", "readwrite");
            tx.objectStore("f").put(new Uint8Array(size), stored);
            tx.oncomplete = () => done(true);
            tx.onabort = () => done(false);
          });
          if (!put) break;
          stored++;
        }
      }
      db.close();
      return `${stored} pieces`;
    });
    await page.locator("#canvas").focus();
    let since = await game.count();
    await page.keyboard.press("Space");
    let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
    for (const q of [1, 2]) {
      ({index} = await game.waitFor((p) => questionOf(p) === `문항 ${q} / 10` && p.toastText === "", {since: index}));
      await page.keyboard.press("Space");
      ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
    }
    await page.waitForFunction(() => window.__storageStates.includes("unsaved"), null, {timeout: 20000});
    await page.keyboard.press("Escape");
    await game.waitFor((p) => p.menuVisible, {since: index});
    await page.waitForSelector("#storage-note:has-text('저장 공간이 부족해')");
    await game.screenshot("storage-full-note.png");
    assert.deepEqual(await page.evaluate(() => window.__storageStates.filter((s) => s === "unsaved")), ["unsaved"],
      `told once (the filler store was ${filler})`);

    // Room again: the next retry saves, the note goes and the save flag is free.
    await cdp.send("Storage.overrideQuotaForOrigin", {origin});
    await page.evaluate(() => new Promise((done) => {
      const gone = indexedDB.deleteDatabase("filler");
      gone.onsuccess = gone.onerror = gone.onblocked = () => done();
    }));
    await page.waitForFunction(() => window.__storageStates.at(-1) === "saved" && !Module.trivaneLogSync.busy,
      null, {timeout: 40000});
    assert.ok(await page.isHidden("#storage-note"));
    assert.deepEqual(game.errors, []);
  } finally {
    await session.close();
  }
});

test("after one visit the game starts without a connection, says so, a card can be answered and the results page opens", async () => {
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
    // The results page's own program, never fetched yet, comes from the worker's cache.
    await page.keyboard.press("Escape");
    await game.waitFor((p) => p.menuVisible, {since: index});
    await page.getByRole("button", {name: "결과 보기"}).click();
    await page.frameLocator("#report-frame").locator(".read-summary").waitFor();
  } finally {
    await session.context.setOffline(false);
    await session.close();
  }
});
