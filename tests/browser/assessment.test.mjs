// Players, assessments and seeds in the browser: the address's ?player=, ?mode=assessment and
// ?seed= reach every trial row, the seed makes the very plans the native build makes (the same
// file the native tests read), an assessment hides the question number, and the start screen's
// switch is remembered on the device.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { BASE_URL, REPO, TRIAL_FILE, openGame } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame({load: false});
});
after(async () => {
  await session?.close();
});

const planText = (page, assessment, seed) =>
  page.evaluate(([a, s]) => {
    const pointer = Module._trivane_plan_text(a, s);
    return pointer ? Module.UTF8ToString(pointer) : null;
  }, [assessment, seed]);

test("?mode=assessment&seed=42&player=a7k2 plays the native build's plans and logs who and how", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL + "?mode=assessment&seed=42&player=a7k2");
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});

  const golden = await readFile(join(REPO, "tests", "data", "plan_assessment_seed_42.txt"), "utf8");
  assert.equal(await planText(page, 1, 42), golden);
  assert.notEqual(await planText(page, 1, 43), golden);
  assert.equal(await planText(page, 1, 2 ** 53), null);

  let since = await game.count();
  await page.locator("#start-button").click();
  const firstCard = golden.split("\n")[0].split(",")[3];
  let {index, payload} = await game.waitFor((p) => p.hudVisible && p.toastText === "", {since});
  assert.deepEqual(payload.leftLines, ["단계 1"], "the question number is hidden");
  assert.equal(payload.contentBlocks[0].text, firstCard);
  for (let answered = 0; answered < 2; answered++) {
    await page.keyboard.press("Space");
    ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
    ({index} = await game.waitFor((p) => p.hudVisible && p.toastText === "", {since: index}));
  }
  since = await game.count();
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible === true, {since});

  const rows = await game.csvRows(TRIAL_FILE);
  assert.equal(rows.length, 2);
  for (const row of rows) {
    assert.deepEqual([row.player, row.mode, row.plan_seed, row.schedule_version], ["A7K2", "assessment", "42", "1"]);
  }
  assert.deepEqual(game.errors, []);
});

test("the start screen's assessment switch is remembered and an address without a seed draws one", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL);
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  assert.equal(await page.isChecked("#assessment-toggle"), false, "?mode= was the address's choice only");
  await page.locator("#assessment-choice").click();
  assert.ok((await page.locator("#assessment-choice").boundingBox()).height >= 60);

  await page.reload();
  await game.waitFor((p) => p.menuVisible === true, {since: 0, timeout: 30000});
  assert.equal(await page.isChecked("#assessment-toggle"), true);
  await page.locator("#start-button").click();
  const {payload} = await game.waitFor((p) => p.hudVisible && p.toastText === "", {since: 0});
  assert.deepEqual(payload.leftLines, ["단계 1"]);
  await page.keyboard.press("Space");
  await game.waitFor((p) => p.toastText !== "", {since: 0});
  const rows = await game.csvRows(TRIAL_FILE);
  const row = rows.at(-1);
  assert.deepEqual([row.player, row.mode], ["", "assessment"]);
  assert.match(row.plan_seed, /^\d+$/);
  assert.notEqual(row.plan_seed, "42");
});
