// 이어서 하기 in the browser: a training session left at level 2 is offered beside 시작하기, read
// back from the store after a reload, and taken up in a new session whose rows start at level 2;
// assessment mode offers nothing.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { TRIAL_FILE, openGame } from "./harness.mjs";

const OFFER = "이어서 하기 (2단계부터)";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

test("a session left at level 2 is offered beside 시작하기 and taken up there", async () => {
  const {page, game} = session;
  const resume = page.locator("#resume-button");
  assert.equal(await resume.isVisible(), false, "nothing to take up on a new device");

  let since = await game.count();
  await page.locator("#start-button").click();
  let index = await game.answerBySpace(10, since);
  ({index} = await game.waitFor((p) => p.modalVisible && p.primaryAction === "next", {since: index}));
  await page.keyboard.press("Enter");
  ({index} = await game.waitFor(
    (p) => p.hudVisible && p.leftLines?.[0] === "단계 2" && p.toastText === "", {since: index}));
  await page.keyboard.press("Space");
  ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible === true && p.resumeLabel === OFFER, {since: index});
  assert.equal(await resume.textContent(), OFFER);
  assert.ok(await resume.isVisible());
  // Beside 시작하기, on its row.
  const start = await page.locator("#start-button").boundingBox();
  const box = await resume.boundingBox();
  assert.ok(box.x > start.x + start.width && box.y < start.y + start.height && box.y + box.height > start.y,
    `start ${JSON.stringify(start)} resume ${JSON.stringify(box)}`);
  assert.ok(box.height >= 60);
  await game.screenshot("start-resume-web.png");

  // After a reload the game reads it from the kept trial log.
  await game.load({reload: true});
  await game.waitFor((p) => p.menuVisible === true && p.resumeLabel === OFFER, {since: 0});
  const rowsBefore = (await game.csvRows(TRIAL_FILE)).length;
  await game.pastPressGuard();
  since = await game.count();
  await resume.click();
  ({index} = await game.waitFor((p) => p.hudVisible && p.toastText === "", {since}));
  assert.equal((await game.last()).leftLines[0], "단계 2");
  assert.equal((await game.last()).leftLines[1], "문항 1 / 10");
  await page.keyboard.press("Space");
  ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
  const rows = await game.csvRows(TRIAL_FILE);
  assert.equal(rows.length, rowsBefore + 1);
  const first = rows.at(-1);
  assert.deepEqual([first.trial, first.level, first.start_level], ["1", "2", "2"]);
  assert.equal(rows[0].start_level, "1");
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible === true && p.resumeLabel === OFFER, {since: index});
  assert.deepEqual(game.errors, []);
});

test("assessment mode offers nothing to take up", async () => {
  const {page, game} = session;
  const since = await game.count();
  await page.locator("#assessment-choice").click();
  await game.waitFor((p) => p.menuVisible === true && p.resumeLabel === "", {since});
  assert.equal(await page.locator("#resume-button").isVisible(), false);
  await page.locator("#assessment-choice").click();
  await game.waitFor((p) => p.menuVisible === true && p.resumeLabel === OFFER, {since});
});
