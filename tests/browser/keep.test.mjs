// Keeping the records: the page asks the browser to keep its storage only once a row has been
// saved and play is over, tells the carer on the start screen and the results page where the
// browser may delete the records, and reminds of a copy of them older than seven days.
import assert from "node:assert/strict";
import { test } from "node:test";
import { axeViolations, openGame, questionOf } from "./harness.mjs";

const ADVICE = "이 브라우저는 오래 쓰지 않으면 기록을 지울 수 있습니다. 홈 화면에 추가하고, 가끔 '이 기기 기록 모두 내려받기'로 사본을 받아 두세요.";
const REMINDER = "마지막으로 기록 사본을 받은 지 7일이 넘었습니다.";
const DAY_MS = 24 * 60 * 60 * 1000;

// An init script: navigator.storage.persist and persisted answer `grant` from the first ask on,
// persist's calls counted in window.__persistCalls; `copiedDaysAgo` is the remembered last copy.
function storageStub({grant, copiedDaysAgo}) {
  window.__persistCalls = 0;
  let kept = false;
  navigator.storage.persist = () => {
    window.__persistCalls++;
    kept = grant;
    return Promise.resolve(grant);
  };
  navigator.storage.persisted = () => Promise.resolve(kept);
  if (copiedDaysAgo !== null) {
    localStorage.setItem("trivane.last-records-copy", String(Date.now() - copiedDaysAgo * 24 * 60 * 60 * 1000));
  }
}

async function openStubbed(grant, copiedDaysAgo = null) {
  return openGame({
    prepare: (context) => context.addInitScript(storageStub, {grant, copiedDaysAgo}),
  });
}

const persistCalls = (page) => page.evaluate(() => window.__persistCalls);

// From the start screen: answers the first card, then leaves by 메인으로 and 그만하기 (a trial row
// and a stopped session row); checks that nothing was asked during play.
async function playOneAndLeave(game) {
  const {page} = game;
  await page.locator("#start-button").focus();
  let since = await game.count();
  await page.keyboard.press("Space");
  let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
  await page.keyboard.press("Space");
  ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
  await page.waitForFunction(() => (window.Module.trivaneLogSaves ?? 0) > 0, null, {timeout: 10000});
  assert.equal(await persistCalls(page), 0, "nothing is asked during play");
  await game.pastPressGuard();
  await page.locator("#leave-button").click();
  ({index} = await game.waitFor((p) => p.modalVisible && p.modalTitle === "그만하시겠어요?", {since: index}));
  await game.pastPressGuard();
  await page.locator("#modal-secondary").click();
  await game.waitFor((p) => p.menuVisible, {since: index});
}

for (const {grant, shown} of [{grant: false, shown: true}, {grant: true, shown: false}]) {
  test(`persist() is asked once after the first saved row; answered ${grant}, the advice is ${shown ? "shown" : "not shown"}`, async () => {
    const session = await openStubbed(grant);
    try {
      const {page, game} = session;
      assert.equal(await persistCalls(page), 0, "nothing is asked at load");
      assert.ok(await page.isHidden("#keep-note"), "no advice before there are records");

      await playOneAndLeave(game);
      await page.waitForFunction(() => window.__persistCalls === 1, null, {timeout: 10000});
      await page.waitForSelector("#keep-note", {state: shown ? "visible" : "hidden"});
      if (shown) {
        assert.equal(await page.textContent("#keep-note"), ADVICE);
        assert.ok(await page.isVisible("#keep-download-button"));
        assert.deepEqual(await axeViolations(page), [], "start screen with the advice");
        await game.screenshot("keep-advice-start.png");
      }

      await page.click("#report-button");
      await page.waitForSelector("#report[open]");
      assert.equal(await page.isVisible("#report-keep-note"), shown);
      if (shown) {
        assert.equal(await page.textContent("#report-keep-note"), ADVICE);
        assert.deepEqual(await axeViolations(page), [], "results page with the advice");
        await game.screenshot("keep-advice-report.png");
      }
      await page.click("#report-close");
      assert.equal(await persistCalls(page), 1, "asked once in the visit");
      assert.deepEqual(game.errors, []);
    } finally {
      await session.close();
    }
  });
}

test("a last copy 8 days old is reminded on the start screen, and no longer once all records are downloaded", async () => {
  const session = await openStubbed(true, 8);
  try {
    const {page, game} = session;
    assert.ok(await page.isHidden("#keep-note"), "no reminder without records");
    await playOneAndLeave(game);
    await page.waitForSelector("#keep-note", {state: "visible"});
    assert.equal(await page.textContent("#keep-note"), REMINDER);

    const download = page.waitForEvent("download");
    await page.click("#keep-download-button");
    assert.match((await download).suggestedFilename(), /^trivane-records-.*\.zip$/);
    await page.waitForSelector("#keep-note", {state: "hidden"});
    assert.ok(await page.isHidden("#keep-download-button"));
    const copiedAt = await page.evaluate(() => Number(localStorage.getItem("trivane.last-records-copy")));
    assert.ok(Date.now() - copiedAt < DAY_MS);
    assert.deepEqual(game.errors, []);
  } finally {
    await session.close();
  }
});
