// Rows kept in browser storage whatever happens to the tab: closed right after an answer, a
// second tab of the game, a first load of the stored logs that fails or never answers, a journal
// that grows while its save fails before the renderer crashes, the site's storage cleared
// mid-game; rows that went to numbered files are downloaded and read with the rest.
import assert from "node:assert/strict";
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { chromium } from "playwright-core";
import { BASE_URL, CHROMIUM, CHROMIUM_ARGS, gamePage, questionOf, SESSION_FILE, TRIAL_FILE } from "./harness.mjs";

// One browser profile per test, so each starts with empty storage.
let profiles = [];
async function profile() {
  const dir = await mkdtemp(join(tmpdir(), "trivane-records-"));
  const context = await chromium.launchPersistentContext(dir, {executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS});
  profiles.push({dir, context});
  return context;
}
before(() => {
  profiles = [];
});
after(async () => {
  for (const {dir, context} of profiles) {
    await context.close().catch(() => {});
    await rm(dir, {recursive: true, force: true});
  }
});

// Init scripts that break IndexedDB in one tab, before the game's own scripts run.
function savesFail() {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
    if (mode === "readwrite") throw new DOMException("refused for the test", "QuotaExceededError");
    return transaction.call(this, names, mode, ...rest);
  };
}
function loadFails() {
  indexedDB.open = () => {
    throw new DOMException("refused for the test", "UnknownError");
  };
}
function loadHangs() {
  indexedDB.open = () => ({});
}
// The store opens a second late, as on a slow tablet.
function loadSlow() {
  const open = indexedDB.open.bind(indexedDB);
  indexedDB.open = (...args) => {
    const request = open(...args);
    const listen = request.addEventListener.bind(request);
    let onsuccess = null;
    Object.defineProperty(request, "onsuccess", {set: (f) => (onsuccess = f), get: () => onsuccess});
    listen("success", (e) => setTimeout(() => onsuccess && onsuccess.call(request, e), 1000));
    return request;
  };
}

async function openTab(context, broken) {
  const game = await gamePage(context, undefined, broken);
  await game.page.goto(BASE_URL);
  return game;
}

const menu = async (game) => {
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  await game.storeInPlace();
};

// From the menu: starts a game and answers the first card by keyboard; returns at its message,
// with the payload that showed it.
async function answerOne(game) {
  const {page} = game;
  let since = await game.count();
  await page.locator("#start-button").focus();
  await page.keyboard.press("Space");
  const {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
  await page.keyboard.press("Space");
  return game.waitFor((p) => p.toastText !== "", {since: index});
}

// A fresh profile whose first tab answered one card and closed: one stopped session, one trial.
async function profileWithOneAnswer() {
  const context = await profile();
  const first = await openTab(context);
  await menu(first);
  await answerOne(first);
  await first.page.close();
  return context;
}

const statuses = async (game) => ((await game.csvRows(SESSION_FILE)) ?? []).map((r) => r.status);
const trialCount = async (game) => ((await game.csvRows(TRIAL_FILE)) ?? []).length;
// Until IndexedDB holds every byte: no save running or owed, and no unsaved copy left.
const saved = (game) => game.page.waitForFunction(() => {
  const sync = window.Module.trivaneLogSync;
  return window.Module.trivaneStorageState === "saved" && (!sync || (!sync.busy && !sync.again)) &&
    localStorage.getItem("trivane.unsaved-log-bytes") === null;
}, null, {timeout: 10000});

for (const {name, broken} of [
  {name: "while IndexedDB saves", broken: undefined},
  {name: "while every IndexedDB save fails", broken: savesFail},
]) {
  test(`a tab closed 150 ms after an answer keeps its trial row and a stopped session row (${name})`, async () => {
    const context = await profile();
    const first = await openTab(context, broken);
    await menu(first);
    const {at} = await answerOne(first);
    await first.untilPageTime(at + 150);
    await first.page.close();

    const next = await openTab(context);
    await menu(next);
    assert.equal(await trialCount(next), 1);
    assert.deepEqual(await statuses(next), ["stopped"]);
    // Restored rows reach IndexedDB too: a third visit without localStorage's copy has them.
    await saved(next);
    await next.page.evaluate(() => localStorage.clear());
    await next.load({reload: true});
    assert.equal(await trialCount(next), 1);
    assert.deepEqual(await statuses(next), ["stopped"]);
    assert.deepEqual(next.errors, []);
  });
}

test("a second tab is told plainly that the game is open elsewhere, and begins with every row once the first closes", async () => {
  const context = await profile();
  const first = await openTab(context);
  await menu(first);
  const second = await openTab(context);
  await second.page.waitForSelector("#loading:has-text('다른 탭에서 이미 열려 있습니다')");
  // Its start screen may be drawn under the notice, but no press reaches it.
  await second.waitFor((p) => p.menuVisible === true);
  await second.page.keyboard.press("Enter");
  await second.page.keyboard.press("Space");
  await second.pageFrames(10);
  assert.ok((await second.records()).every((r) => r.payload.menuVisible === true), "the second tab's game has not begun");
  assert.equal(await second.page.isVisible("#loading"), true);

  await answerOne(first);
  await first.page.close();

  await menu(second);
  await second.page.waitForSelector("#loading", {state: "hidden"});
  assert.equal(await trialCount(second), 1);
  assert.deepEqual(await statuses(second), ["stopped"]);
  await answerOne(second);
  await second.page.close();

  const third = await openTab(context);
  await menu(third);
  assert.equal(await trialCount(third), 2);
  assert.deepEqual(await statuses(third), ["stopped", "stopped"]);
});

test("the start screen comes before the kept records, and a press made on it meanwhile is taken once they are back", async () => {
  const context = await profileWithOneAnswer();
  const slow = await openTab(context, loadSlow);
  await slow.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  assert.equal(await slow.page.evaluate(() => window.Module.trivaneStorageState), "loading");
  await slow.page.locator("#start-button").click();
  await slow.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {timeout: 30000});
  assert.equal(await slow.page.evaluate(() => window.Module.trivaneStorageState), "saved");
  await slow.page.keyboard.press("Space");
  await slow.waitFor((p) => p.toastText !== "");
  await slow.page.close();

  const last = await openTab(context);
  await menu(last);
  assert.equal(await trialCount(last), 2);
  assert.deepEqual(await statuses(last), ["stopped", "stopped"]);
});

for (const {name, broken} of [
  {name: "fails", broken: loadFails},
  {name: "never answers", broken: loadHangs},
]) {
  test(`a first load that ${name} lets play go on with a note and keeps the earlier rows`, async () => {
    const context = await profileWithOneAnswer();
    const failing = await openTab(context, broken);
    await menu(failing);
    await failing.page.waitForSelector("#storage-note:has-text('이번 기록은 이 탭에만 남습니다')");
    assert.equal(await trialCount(failing), 0);
    await answerOne(failing);
    assert.equal(await trialCount(failing), 1, "this visit's row stays in the tab");
    await failing.page.close();

    const later = await openTab(context);
    await menu(later);
    assert.equal(await trialCount(later), 1);
    assert.deepEqual(await statuses(later), ["stopped"]);
    assert.ok(await later.page.isHidden("#storage-note"));
  });
}

test("rows under another header go to numbered files, which the downloads and the results page include", async () => {
  const context = await profile();
  const game = await openTab(context);
  await menu(game);
  const {page} = game;
  const sibling = (path) => path.replace(/\.csv$/, ".2.csv");
  // The stored records are in place first: their load would replace the files written here.
  await page.waitForFunction(() => !["loading", undefined].includes(window.Module.trivaneStorageState));
  // Files whose first line is another header, as an older program or an editor may leave them.
  await page.evaluate(([sessions, trials]) => {
    window.Module.FS.writeFile(sessions, "older,columns\r\n");
    window.Module.FS.writeFile(trials, "older,columns\r\n");
  }, [SESSION_FILE, TRIAL_FILE]);
  await answerOne(game);
  // The start screen that Esc brings, not the one from before the game.
  const left = await game.count();
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible === true, {since: left});
  assert.equal((await game.csvRows(sibling(TRIAL_FILE))).length, 1);
  assert.deepEqual((await game.csvRows(sibling(SESSION_FILE))).map((r) => r.status), ["stopped"]);

  for (const [button, file] of [["#download-button", SESSION_FILE], ["#trial-download-button", TRIAL_FILE]]) {
    const downloads = [];
    const both = new Promise((done) => page.on("download", (d) => {
      if (downloads.push(d) === 2) done();
    }));
    await page.click(button);
    // The two downloads, or what came of them within 5 s.
    await Promise.race([both, new Promise((done) => setTimeout(done, 5000))]);
    page.removeAllListeners("download");
    const name = (path) => path.split("/").pop();
    assert.deepEqual(downloads.map((d) => d.suggestedFilename()), [name(file), name(sibling(file))]);
    assert.deepEqual(await readFile(await downloads[1].path()), Buffer.from(await game.fileBytes(sibling(file))));
  }

  await page.getByRole("button", {name: "결과 보기"}).click();
  const report = page.frameLocator("#report-frame");
  await report.locator("h1").waitFor();
  assert.equal(await report.locator(".read-summary").textContent(), "읽은 기록: 회차 1개, 카드 1장, 회차 기록 줄 1개");
  assert.deepEqual(game.errors, []);
});

// Saves to IndexedDB fail from the moment the page sets window.__trivaneSavesFail.
function savesFailWhenAsked() {
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (names, mode, ...rest) {
    if (mode === "readwrite" && window.__trivaneSavesFail) throw new DOMException("refused for the test", "QuotaExceededError");
    return transaction.call(this, names, mode, ...rest);
  };
}

// Answers the card on show by Space once it shows with no message; gives the message's index.
async function answerNext(game, since) {
  const {index} = await game.waitFor((p) => p.hudVisible && p.toastText === "", {since});
  await game.page.keyboard.press("Space");
  return (await game.waitFor((p) => p.toastText !== "", {since: index})).index;
}

const journalFile = (page) => page.evaluate(() => {
  const facts = JSON.parse(Module.UTF8ToString(Module._trivane_page_facts()));
  return `${facts.logFolder}/${facts.journalFile}`;
});
const answerCount = (row) => Number(row.correct_actions) + Number(row.wrong_actions);

test("a journal that grows from 9 to 10 seconds while its save fails, then a crashed renderer: the row is written", async () => {
  const context = await profile();
  const first = await openTab(context, savesFailWhenAsked);
  await menu(first);
  const {page} = first;
  const journal = await journalFile(page);
  const text = async () => Buffer.from(await first.fileBytes(journal)).toString("latin1");
  // The session starts with this press; its journal counts whole seconds from here.
  const since = await first.count();
  await page.locator("#start-button").focus();
  const startedAt = await page.evaluate(() => performance.now());
  await page.keyboard.press("Space");
  let {index} = await first.waitFor((p) => p.hudVisible && p.toastText === "", {since});
  // An answer at 9.25 s reaches IndexedDB; the next, at 10.25 s (or once its card shows), does not.
  await first.untilPageTime(startedAt + 9250);
  index = await answerNext(first, index);
  await saved(first);
  const held = await text();
  assert.match(held, /\nduration_seconds=9\n/);
  await page.evaluate(() => (window.__trivaneSavesFail = true));
  await first.untilPageTime(startedAt + 10250);
  await answerNext(first, index);
  // The journal was written anew one byte longer: its end is no tail of the one IndexedDB holds.
  const grown = await text();
  assert.match(grown, /\nduration_seconds=10\n/);
  assert.equal(grown.length, held.length + 1);
  // The renderer dies at once: no page event runs, nothing more is saved or copied.
  const cdp = await context.newCDPSession(page);
  const crashed = page.waitForEvent("crash");
  cdp.send("Page.crash").catch(() => {});
  await crashed;

  const next = await openTab(context);
  await menu(next);
  assert.equal(await trialCount(next), 2);
  const rows = await next.csvRows(SESSION_FILE);
  assert.deepEqual(rows.map((r) => [r.status, r.duration_seconds, answerCount(r)]), [["stopped", "10", 2]]);
  // The journal was read back whole: the row it gave is written, and the journal is gone.
  assert.equal(await next.fileBytes(journal), null);
  assert.deepEqual(next.errors, []);
});

// Ways a site's storage goes under a running tab: its data cleared by the browser (as the
// settings' "clear site data" does), or its database deleted and localStorage cleared by a page.
for (const {name, clear} of [
  {name: "the site's data cleared", clear: async (page, context) => {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Storage.clearDataForOrigin", {origin: new URL(BASE_URL).origin, storageTypes: "indexeddb,local_storage"});
  }},
  {name: "the database deleted", clear: (page) => page.evaluate(() => {
    localStorage.clear();
    return new Promise((done) => {
      const request = indexedDB.deleteDatabase("/trivane_store");
      // A tab that keeps its connection open blocks the deletion: the test goes on to fail.
      request.onsuccess = request.onerror = request.onblocked = () => done();
    });
  })},
]) {
  test(`after ${name} mid-game the tab saves again everything it holds, and every answer is there`, async () => {
    const context = await profile();
    const game = await openTab(context);
    await menu(game);
    let {index} = await answerOne(game);
    index = await answerNext(game, index);
    await saved(game);
    await clear(game.page, context);
    for (let i = 0; i < 2; i++) index = await answerNext(game, index);
    await saved(game);
    // IndexedDB alone: without localStorage's copy, the next visit has every answer.
    await game.page.evaluate(() => localStorage.clear());
    const other = await openTab(context);
    await game.page.close();
    await menu(other);
    assert.equal(await trialCount(other), 4);
    assert.deepEqual(await statuses(other), ["stopped"]);
    assert.deepEqual([...game.errors, ...other.errors], []);
  });
}
