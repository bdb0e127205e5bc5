// The menu's "결과 보기" shows the results page that the game's own report code makes from the
// logs stored in the browser, over the whole window, and the keyboard goes back to the game after.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openGame, questionOf, TRIAL_FILE } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

const ANSWERS = 3;

test("the results page shows the stored session and closes back to 시작하기", async () => {
  const {page, game} = session;
  assert.ok(await page.isHidden("#report-button"), "nothing stored yet");

  await page.keyboard.press("Space");
  let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10");
  index = await game.answerBySpace(ANSWERS, index);
  await page.keyboard.press("Escape");
  ({index} = await game.waitFor((p) => p.menuVisible, {since: index}));
  assert.equal((await game.csvRows(TRIAL_FILE)).length, ANSWERS);

  // The results page's program is not part of the game's start: it comes with the first opening.
  const reportProgram = /trivane-report\.(js|wasm)$/;
  assert.deepEqual(await page.evaluate((pattern) => performance.getEntriesByType("resource")
    .map((e) => e.name).filter((name) => new RegExp(pattern).test(name)), reportProgram.source), []);
  const button = page.getByRole("button", {name: "결과 보기"});
  await button.waitFor({state: "visible"});
  await button.click();
  await page.locator("#report[open]").waitFor();
  assert.equal(await game.activeElementId(), "report-close");

  const report = page.frameLocator("#report-frame");
  await report.locator("h1").waitFor();
  assert.equal(await report.locator("h1").textContent(), "트리베인 기록 보고서");
  // The session row and its trials were both read, and joined.
  assert.equal(await report.locator(".read-summary").textContent(), `읽은 기록: 회차 1개, 카드 ${ANSWERS}장, 회차 기록 줄 1개`);
  assert.equal(await report.locator(".skipped").textContent(), "읽지 못해 건너뛴 줄: 0줄 (회차 기록 0줄, 카드 기록 0줄)");
  // The one session was left by Esc after three cards, before a whole level: no chart joins it,
  // it is named apart, and the charts that would have no point are left out.
  assert.equal(await report.locator("svg.session-chart, svg.perseveration-chart, svg.recovery-chart").count(), 0);
  assert.match(await report.locator(".short-sessions").textContent(), /^짧게 멈춘 회차 1개.*\(카드 3장\)$/);
  assert.equal(await report.locator("svg.trial-strip rect.mark-trial").count(), ANSWERS);
  assert.equal(await report.locator("script, link, img").count(), 0, "the page needs nothing from outside");
  const box = await page.locator("#report-frame").boundingBox();
  assert.ok(box.width >= 1280 - 1 && box.height >= 600, JSON.stringify(box));

  // Tab reaches the page so the keys scroll it, and Esc inside it closes the dialog.
  await page.keyboard.press("Tab");
  assert.equal(await game.activeElementId(), "report-frame");
  // The key reaches the page once its document has taken the focus.
  const frame = page.frame({url: /^blob:/});
  await frame.waitForFunction(() => document.hasFocus(), null, {timeout: 5000});
  await page.keyboard.press("PageDown");
  await frame.waitForFunction(() => window.scrollY > 0, null, {timeout: 5000}).catch(() => {});
  assert.ok((await frame.evaluate(() => window.scrollY)) > 0, "PageDown scrolls the results page");
  await game.screenshot("report-open.png");
  await page.keyboard.press("Escape");
  assert.equal(await page.locator("#report").evaluate((dialog) => dialog.open), false);
  assert.equal(await game.activeElementId(), "start-button");

  // Space there starts a game.
  await page.keyboard.press("Space");
  ({index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since: index}));

  // Opened again, the close button closes it as well.
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible, {since: index});
  await button.click();
  await report.locator("h1").waitFor();
  await page.getByRole("button", {name: "닫기"}).press("Enter");
  assert.equal(await page.locator("#report").evaluate((dialog) => dialog.open), false);
  assert.deepEqual(game.errors, []);
});

test("the results page fits 1,024 px and narrower: its wide tables scroll inside their own boxes", async () => {
  const {page, game} = session;
  const report = page.frameLocator("#report-frame");
  try {
    for (const width of [1024, 800]) {
      await page.setViewportSize({width, height: 768});
      await page.getByRole("button", {name: "결과 보기"}).click();
      await report.locator("table.measures").waitFor();
      const [scrollWidth, innerWidth] = await report.locator("html").evaluate(
        () => [document.scrollingElement.scrollWidth, window.innerWidth]);
      assert.ok(scrollWidth <= innerWidth, `${width} px: the page is ${scrollWidth} px wide in ${innerWidth}`);
      if (width === 1024) await game.screenshot("report-1024.png");
      await page.getByRole("button", {name: "닫기"}).click();
    }
  } finally {
    await page.setViewportSize({width: 1280, height: 800});
  }
  assert.deepEqual(game.errors, []);
});
