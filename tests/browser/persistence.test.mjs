// Session rows and the device's id written in the browser outlive a reload, and the page's
// download gives the very bytes of the session file. Played by keyboard alone, through the "next"
// action.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { after, before, test } from "node:test";
import { openGame, questionOf, SESSION_FILE } from "./harness.mjs";

const HEADER = "game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions," +
  "wrong_actions,hints_used,restarts,score\r\n";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

// Waits until every save of the log directory asked for so far has reached browser storage.
async function logsSaved(page, after) {
  await page.waitForFunction((count) => {
    const sync = window.Module.trivaneLogSync;
    return (window.Module.trivaneLogSaves ?? 0) > count && sync && !sync.busy && !sync.again;
  }, after, {timeout: 10000});
}
const saves = (page) => page.evaluate(() => window.Module.trivaneLogSaves ?? 0);

test("rows and the device id survive a reload, the download gives the same bytes, and later rows append", async () => {
  const {page, game} = session;
  assert.ok(await page.isHidden("#download-button"));

  // Level 1 by Space alone, then the dialog's "next" button, then Esc in level 2.
  await page.keyboard.press("Space");
  let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10");
  index = await game.answerBySpace(10, index);
  ({index} = await game.waitFor((p) => p.modalVisible && p.primaryAction === "next", {since: index}));
  await page.getByRole("button", {name: "다음 단계"}).click();
  ({index} = await game.waitFor((p) => p.hudVisible && p.leftLines[0] === "단계 2", {since: index}));
  assert.equal(await game.activeElementId(), "canvas");
  const before = await saves(page);
  await page.keyboard.press("Escape");
  ({index} = await game.waitFor((p) => p.menuVisible, {since: index}));
  await logsSaved(page, before);

  const written = Buffer.from(await game.fileBytes(SESSION_FILE));
  const text = written.toString("utf8");
  assert.ok(text.startsWith(HEADER), text);
  assert.equal(text.split("\r\n").length, 3, "header, one row, nothing after the last CR LF");
  assert.doesNotMatch(text.replaceAll("\r\n", ""), /[\r\n]/);
  const [row] = await game.csvRows(SESSION_FILE);
  assert.equal(row.status, "stopped");
  assert.equal(row.levels_cleared, "0");
  assert.equal(Number(row.correct_actions) + Number(row.wrong_actions), 10);
  // The device's id, made on this first visit, is stored with the rows.
  const idFile = SESSION_FILE.replace(/[^/]+$/, "device_id.txt");
  const id = Buffer.from(await game.fileBytes(idFile)).toString("utf8");
  assert.match(id, /^[a-z0-9]{12}\n$/);

  await game.load({reload: true});
  assert.deepEqual(Buffer.from(await game.fileBytes(SESSION_FILE)), written);
  assert.equal(Buffer.from(await game.fileBytes(idFile)).toString("utf8"), id);
  await page.waitForSelector("#download-button", {state: "visible"});
  const [download] = await Promise.all([page.waitForEvent("download"), page.click("#download-button")]);
  assert.equal(download.suggestedFilename(), "zemmik_69_trivane_sessions.csv");
  assert.deepEqual(await readFile(await download.path()), written);

  // A second session after the reload appends one row and no second header.
  await page.locator("#canvas").focus();
  await page.keyboard.press("Space");
  ({index} = await game.waitFor((p) => p.hudVisible));
  const beforeSecond = await saves(page);
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible, {since: index});
  await logsSaved(page, beforeSecond);
  const appended = Buffer.from(await game.fileBytes(SESSION_FILE));
  assert.deepEqual(appended.subarray(0, written.length), written);
  const rows = await game.csvRows(SESSION_FILE);
  assert.deepEqual(rows.map((r) => r.status), ["stopped", "stopped"]);

  await game.load({reload: true});
  assert.deepEqual(Buffer.from(await game.fileBytes(SESSION_FILE)), appended);
  assert.deepEqual(game.errors, []);
});
