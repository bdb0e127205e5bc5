// A load that goes wrong on the way: a game script cut off, a server that stalls after the first
// visit, and a link slow to answer every request.
import assert from "node:assert/strict";
import { test } from "node:test";
import { FaultyServer } from "./faulty_server.mjs";
import { openGame } from "./harness.mjs";

// Opens a fresh browser on a faulty server; body gets both.
async function withFaultyServer(body) {
  const server = await new FaultyServer().start();
  const session = await openGame({load: false});
  try {
    await body(server, session);
  } finally {
    await session.close();
    await server.close();
  }
}

test("a game script cut off on the way is told with 다시 시도 soon, which starts the game once the server is mended", async () => {
  await withFaultyServer(async (server, {page, game}) => {
    server.mode = {cut: "trivane.js"};
    await page.goto(server.url);
    const retry = page.getByRole("button", {name: "다시 시도"});
    await retry.waitFor({state: "visible", timeout: 20000});
    assert.match(await page.locator("#loading-text").textContent(), /불러오지 못했습니다/);
    server.mode = "pass";
    await retry.click();
    await game.waitFor((p) => p.menuVisible, {timeout: 30000});
    assert.ok(await page.isHidden("#loading"));
  });
});

test("after one visit a server that never answers still lets the start screen open from the kept copy, with the offline note", async () => {
  await withFaultyServer(async (server, {page, game}) => {
    await page.goto(server.url);
    await game.waitFor((p) => p.menuVisible, {timeout: 30000});
    await page.waitForFunction(() => navigator.serviceWorker.ready.then((r) => !!r.active), null, {timeout: 20000});
    await game.storeInPlace();
    assert.ok(await page.isHidden("#offline-note"));
    server.mode = "stall";
    const from = Date.now();
    await page.goto(server.url, {waitUntil: "commit", timeout: 20000});
    await game.waitFor((p) => p.menuVisible, {timeout: 15000});
    const took = Date.now() - from;
    await page.waitForSelector("#offline-note", {state: "visible", timeout: 5000});
    assert.ok(took < 10000, `the start screen came after ${took} ms`);
    await game.screenshot("stalled-server-offline-copy.png");
    assert.deepEqual(game.errors, []);
  });
});

test("with 0.6 s of latency on every answer the loading screen shows before the game's first screen", async () => {
  await withFaultyServer(async (server, {page, game}) => {
    await page.addInitScript(() => {
      window.__loadingShownAt = null;
      new MutationObserver(() => {
        const loading = document.getElementById("loading");
        if (loading && !loading.hidden && window.__loadingShownAt === null) window.__loadingShownAt = performance.now();
      }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ["hidden"]});
    });
    server.mode = {delayMs: 600};
    await page.goto(server.url, {waitUntil: "commit"});
    const {at} = await game.waitFor((p) => p.menuVisible, {timeout: 30000});
    const shownAt = await page.evaluate(() => window.__loadingShownAt);
    assert.ok(shownAt !== null && shownAt < at, `shown at ${shownAt} ms, the first screen at ${at} ms`);
    assert.ok(await page.isHidden("#loading"));
    assert.deepEqual(game.errors, []);
  });
});
