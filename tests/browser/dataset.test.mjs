// The results page's two zips: "연구용 자료 내려받기" downloads the researchers' dataset that the
// game's own export writes from the stored logs, as one zip of a Psych-DS folder; "이 기기 기록 모두
// 내려받기" downloads every log file of the device with its id, which the desktop report reads back.
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { copyFile, mkdtemp, readFile, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { promisify } from "node:util";
import { after, before, test } from "node:test";
import { unzipSync, strFromU8 } from "fflate";
import { openGame, questionOf, REPO, TRIAL_FILE } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

const ANSWERS = 3;

// A CSV line of the export's own fields, none of which needs quotes.
const fieldsOf = (line) => line.split(",");

test("the results page downloads the dataset of the stored session as one zip", async () => {
  const {page, game} = session;
  await page.keyboard.press("Space");
  let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10");
  index = await game.answerBySpace(ANSWERS, index);
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible, {since: index});
  assert.equal((await game.csvRows(TRIAL_FILE)).length, ANSWERS);

  await page.getByRole("button", {name: "결과 보기"}).click();
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("button", {name: "연구용 자료 내려받기"}).click(),
  ]);
  const name = download.suggestedFilename();
  assert.match(name, /^trivane-dataset-\d{4}-\d{2}-\d{2}\.zip$/);
  const folder = name.slice(0, -".zip".length);
  const files = unzipSync(new Uint8Array(await readFile(await download.path())));
  assert.deepEqual(Object.keys(files).sort(), [
    `${folder}/data/study-trivane_table-sessions_data.csv`,
    `${folder}/data/study-trivane_table-trials_data.csv`,
    `${folder}/dataset_description.json`,
  ]);

  const description = JSON.parse(strFromU8(files[`${folder}/dataset_description.json`]));
  assert.equal(description["@context"], "https://schema.org/");
  assert.equal(description["@type"], "Dataset");
  const named = new Set(description.variableMeasured.map((v) => v.name));
  const tables = {};
  for (const table of ["trials", "sessions"]) {
    const lines = strFromU8(files[`${folder}/data/study-trivane_table-${table}_data.csv`]).split("\n");
    assert.equal(lines.pop(), "", `${table}: the last line ends in LF`);
    const header = fieldsOf(lines[0]);
    for (const column of header) assert.ok(named.has(column), `${table}: ${column} is in variableMeasured`);
    tables[table] = lines.slice(1).map((line) => Object.fromEntries(fieldsOf(line).map((v, i) => [header[i], v])));
  }
  assert.equal(tables.trials.length, ANSWERS);
  assert.equal(tables.sessions.length, 1);
  const [played] = tables.sessions;
  assert.equal(played.platform, "web");
  assert.equal(played.status, "stopped");
  assert.equal(played.cards, String(ANSWERS));
  assert.equal(played.session_id, tables.trials[0].session_id);
  assert.equal(await game.activeElementId(), "dataset-button");
  assert.deepEqual(game.errors, []);
});

test("the results page downloads this device's records as one zip named by the device, which the report reads", async () => {
  const {page, game} = session;
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.locator("#report").getByRole("button", {name: "이 기기 기록 모두 내려받기"}).click(),
  ]);
  const name = download.suggestedFilename();
  assert.match(name, /^trivane-records-[a-z0-9]{12}\.zip$/);
  const folder = name.slice(0, -".zip".length);
  const device = folder.slice("trivane-records-".length);
  const files = unzipSync(new Uint8Array(await readFile(await download.path())));
  const names = Object.keys(files).map((path) => path.slice(folder.length + 1)).sort();
  assert.ok(names.includes("device_id.txt") && names.includes(TRIAL_FILE.split("/").pop()), names.join(", "));
  assert.equal(strFromU8(files[`${folder}/device_id.txt`]).trim(), device);

  // The desktop report, where the native build is there, finds the device and its session in the zip.
  const report = join(REPO, "build", "native", "trivane-report");
  if (!existsSync(report)) return;
  const centre = await mkdtemp(join(tmpdir(), "trivane-centre-"));
  try {
    await copyFile(await download.path(), join(centre, name));
    const {stdout} = await promisify(execFile)(report, [centre]);
    assert.match(stdout, /1 session, 1 device/);
    assert.match(await readFile(join(centre, "zemmik_69_trivane_report.html"), "utf8"), /회차 1개, 카드 \d+장/);
  } finally {
    await rm(centre, {recursive: true, force: true});
  }
});
