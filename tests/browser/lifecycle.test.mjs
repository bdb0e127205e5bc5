// The page's life around the game: the facts it takes from the game, the message's kind as the
// game tells it, a page that is hidden into the back/forward cache or goes away for good, and a
// game that cannot be loaded.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { BASE_URL, openGame, questionOf, SESSION_FILE, TRIAL_FILE } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

const gameFacts = (page) => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._trivane_page_facts())));

test("the page takes the game's palette and surface from the game", async () => {
  const {page} = session;
  const facts = await gameFacts(page);
  const set = await page.evaluate(() => {
    const root = document.documentElement.style;
    return {background: root.getPropertyValue("--background"), text: root.getPropertyValue("--text"),
      success: root.getPropertyValue("--success"), error: root.getPropertyValue("--error")};
  });
  assert.deepEqual(set, {background: facts.palette.BACKGROUND, text: facts.palette.BLACK,
    success: facts.palette.SUCCESS, error: facts.palette.ERROR});
  const frame = await page.locator("#frame").boundingBox();
  assert.ok(Math.abs(frame.width / frame.height - facts.surfaceWidth / facts.surfaceHeight) < 0.01, JSON.stringify(frame));
});

test("the message takes its colour from the kind the game tells, whatever its text says", async () => {
  const {page, game} = session;
  const menu = (await game.records()).at(-1).text;
  const toastClasses = (kind, toastText) => page.evaluate(([k, t]) => {
    const ui = globalThis.__kelvoGameUi;
    ui.setMessageKind(k);
    ui.setState(JSON.stringify({menuVisible: false, hudVisible: true, modalVisible: false, blockPointer: false,
      leftLines: [], rightLines: [], centerLine: "", contentBlocks: [], toastText: t, modalKind: "", modalTitle: "",
      modalBody: "", modalLines: [], primaryAction: "", primaryLabel: "", secondaryAction: "", secondaryLabel: ""}));
    return [...document.querySelector("#toast").classList].filter((c) => c === "right" || c === "wrong");
  }, [kind, toastText]);
  assert.deepEqual(await toastClasses("wrong", "맞았습니다."), ["wrong"]);
  assert.deepEqual(await toastClasses("right", "맞았습니다."), ["right"]);
  assert.deepEqual(await toastClasses("", "맞았습니다."), []);
  assert.deepEqual(await toastClasses("right", ""), []);
  await page.evaluate((json) => globalThis.__kelvoGameUi.setState(json), menu);
  assert.deepEqual(game.errors, []);
});

test("a page kept in the back/forward cache keeps its session and its rows; one that goes away ends it", async () => {
  const {page, game} = session;
  await page.locator("#start-button").focus();
  const since = await game.count();
  await page.keyboard.press("Space");
  let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
  await page.keyboard.press("Space");
  ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));

  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", {persisted: true})));
  assert.equal(await game.fileBytes(SESSION_FILE), null, "the session is still open");
  ({index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 2 / 10" && p.toastText === "",
    {since: index}));
  await page.keyboard.press("Space");
  await game.waitFor((p) => p.toastText !== "", {since: index});
  assert.equal((await game.csvRows(TRIAL_FILE)).length, 2, "the answer after the hiding is recorded");
  assert.equal(await game.fileBytes(SESSION_FILE), null, "the session is still open");

  await page.evaluate(() => window.dispatchEvent(new PageTransitionEvent("pagehide", {persisted: false})));
  const rows = await game.csvRows(SESSION_FILE);
  assert.deepEqual(rows.map((r) => r.status), ["stopped"]);
  assert.equal(Number(rows[0].correct_actions) + Number(rows[0].wrong_actions), 2);
  assert.deepEqual(game.errors, []);
});

test("a game script that cannot be downloaded is told with 다시 시도, which starts the game once it can be", async () => {
  const blocked = (route) => route.abort();
  const failing = await openGame({load: false, prepare: (context) => context.route("**/trivane.js", blocked)});
  try {
    const {page, game, context} = failing;
    await page.goto(BASE_URL);
    const retry = page.getByRole("button", {name: "다시 시도"});
    await retry.waitFor({state: "visible", timeout: 20000});
    assert.match(await page.locator("#loading-text").textContent(), /불러오지 못했습니다/);
    assert.equal(await game.activeElementId(), "retry-button");
    await game.screenshot("load-failed-retry.png");
    await context.unroute("**/trivane.js", blocked);
    await retry.click();
    await game.waitFor((p) => p.menuVisible, {timeout: 30000});
    assert.ok(await page.isHidden("#loading"));
  } finally {
    await failing.close();
  }
});

// Runs in the page before its own scripts: when (if ever) the loading screen was first shown.
function watchLoadingScreen() {
  window.__loadingShownAt = null;
  new MutationObserver(() => {
    const loading = document.getElementById("loading");
    if (loading && !loading.hidden && window.__loadingShownAt === null) window.__loadingShownAt = performance.now();
  }).observe(document, {subtree: true, childList: true, attributes: true, attributeFilter: ["hidden"]});
}

test("a start quicker than half a second goes straight to the start screen, fetching only the game's three files, and the runtime keeps no error behind its own", async () => {
  const fresh = await openGame({load: false});
  const {game} = fresh;
  try {
    await game.page.addInitScript(watchLoadingScreen);
    const {at} = await game.load();
    // Past the half second after which the page shows its loading screen.
    await game.untilPageTime(600);
    await game.pageFrames(2);
    const shownAt = await game.page.evaluate(() => window.__loadingShownAt);
    // A start that took longer (a busy machine) may show it, from half a second on.
    if (at < 450) assert.equal(shownAt, null, `the first screen came at ${at} ms`);
    else if (shownAt !== null) assert.ok(shownAt >= 490, `shown at ${shownAt} ms`);
    assert.ok(await game.page.isHidden("#loading"));
    // The page brings its style inside it: no stylesheet (nor any other script) is waited for.
    const fetched = await game.page.evaluate((first) => performance.getEntriesByType("resource")
      .filter((entry) => entry.startTime < first && /\.(css|js|wasm)$/.test(new URL(entry.name).pathname))
      .map((entry) => new URL(entry.name).pathname.slice(location.pathname.length)).sort(), at);
    assert.deepEqual(fetched, ["js/boot.js", "trivane.js", "trivane.wasm"]);
    // The file system's errors are still Errors, with no error made at start-up behind them whose
    // stack the engine would have to place in the source.
    assert.deepEqual(await game.page.evaluate(() => {
      const proto = Module.FS.ErrnoError.prototype;
      return {error: proto instanceof Error, direct: Object.getPrototypeOf(proto) === Error.prototype,
        stack: Object.getOwnPropertyNames(proto).includes("stack")};
    }), {error: true, direct: true, stack: false});
    assert.deepEqual(game.errors, []);
  } finally {
    await fresh.close();
  }
});

test("on a slow connection the page shows the title and a bar that fills while the game's code comes", async () => {
  const slow = await openGame({load: false});
  try {
    const {page, game, context} = slow;
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions",
      {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8});
    await page.goto(BASE_URL, {waitUntil: "commit"});
    await page.locator("#loading-title").waitFor({state: "visible", timeout: 20000});
    assert.ok(await page.isVisible("#loading-progress"));
    const shares = [];
    let shot = false;
    while (!(await game.count())) {
      const share = await page.evaluate(() => document.getElementById("loading-progress")?.position ?? -1);
      shares.push(share);
      if (!shot && share > 0.2 && share < 1) {
        await game.screenshot("loading-slow-connection.png");
        shot = true;
      }
      // Until the bar moves or the game's first payload comes.
      await page.waitForFunction((last) => (window.__trivanePayloads?.length ?? 0) > 0 ||
        (document.getElementById("loading-progress")?.position ?? -1) !== last, share, {timeout: 30000});
    }
    assert.ok(shares.some((share) => share > 0 && share < 1), `the bar moved on its way: ${shares}`);
    assert.deepEqual(shares, [...shares].sort((a, b) => a - b), "the bar never goes back");
    await game.waitFor((p) => p.menuVisible, {timeout: 30000});
    assert.ok(await page.isHidden("#loading"));
    assert.deepEqual(game.errors, []);
  } finally {
    await slow.close();
  }
});
