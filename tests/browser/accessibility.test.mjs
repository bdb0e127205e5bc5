// WCAG 2.2 AA checks of every screen the page shows (axe-core), the message as a live region,
// the keyboard's first stop, the canvas's focus ring and the spoken card and pile.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { BASE_URL, axeViolations, openGame, questionOf } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

test("no axe violations on the start screen, a trial, the message, the dialogs and the results page", async () => {
  const {page, game} = session;
  assert.equal(await game.activeElementId(), "start-button", "the first focus is on 시작하기");
  assert.deepEqual(await axeViolations(page), [], "start screen");

  let since = await game.count();
  await page.keyboard.press("i");
  await game.waitFor((p) => p.modalVisible && p.modalKind === "guide", {since});
  assert.deepEqual(await axeViolations(page), [], "guide dialog");
  since = await game.count();
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible, {since});

  await page.locator("#start-button").focus();
  since = await game.count();
  await page.keyboard.press("Space");
  let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
  assert.deepEqual(await axeViolations(page), [], "trial");

  // The dialog that 메인으로 opens: the keyboard on 계속하기, Tab and the arrows between its
  // buttons, and Esc back to the same card.
  await game.pastPressGuard();
  await page.locator("#leave-button").focus();
  since = await game.count();
  await page.keyboard.press("Enter");
  ({index} = await game.waitFor((p) => p.modalVisible && p.modalTitle === "그만하시겠어요?", {since}));
  assert.equal(await game.activeElementId(), "modal-primary");
  assert.deepEqual(await axeViolations(page), [], "leave dialog");
  await page.keyboard.press("Tab");
  assert.equal(await game.activeElementId(), "modal-secondary");
  await page.keyboard.press("ArrowLeft");
  assert.equal(await game.activeElementId(), "modal-primary");
  await page.keyboard.press("Escape");
  ({index} = await game.waitFor((p) => p.hudVisible && !p.modalVisible && questionOf(p) === "문항 1 / 10", {since: index}));

  // The message region is in the accessibility tree before any message arrives.
  const empty = await page.locator("#toast").ariaSnapshot();
  assert.match(empty, /status/);

  const messages = new Set();
  for (let q = 1; q <= 10; q++) {
    ({index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === `문항 ${q} / 10` && p.toastText === "", {since: index}));
    await page.keyboard.press("Space");
    const shown = await game.waitFor((p) => p.toastText !== "", {since: index});
    index = shown.index;
    const kind = shown.payload.toastText;
    if (!messages.has(kind)) {
      messages.add(kind);
      assert.equal(await page.textContent("#toast"), kind);
      assert.deepEqual(await axeViolations(page), [], `message ${kind}`);
    }
  }
  ({index} = await game.waitFor((p) => p.modalVisible && p.primaryAction === "next", {since: index}));
  assert.deepEqual(await axeViolations(page), [], "level-complete dialog");

  await page.getByRole("button", {name: "메인으로"}).click();
  await game.waitFor((p) => p.menuVisible, {since: index});
  await page.click("#report-button");
  await page.waitForFunction(() => document.querySelector("#report-frame")?.contentDocument?.body?.childElementCount > 0);
  assert.deepEqual(await axeViolations(page), [], "results page bar");
  // The page's frame runs no scripts, so the same page is checked in a tab of its own.
  const html = await page.evaluate(() =>
    "<!doctype html>" + document.querySelector("#report-frame").contentDocument.documentElement.outerHTML);
  await page.keyboard.press("Escape");
  const reportTab = await page.context().newPage();
  await reportTab.setContent(html);
  assert.deepEqual(await axeViolations(reportTab), [], "results page");
  await reportTab.close();

  // The game-complete dialog takes 237 answers to reach: the page is handed the payload the
  // game sends then (its dialog texts), checked, and given back the menu's.
  const menuPayload = (await game.records()).at(-1).text;
  await page.evaluate((json) => window.__kelvoGameUi.setState(json), JSON.stringify({
    menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true, leftLines: [], rightLines: [],
    centerLine: "", contentBlocks: [], toastText: "", modalKind: "game-complete", modalTitle: "모든 단계를 마쳤습니다",
    modalBody: "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.", modalLines: ["전체 점수 150 / 237"],
    primaryAction: "menu", primaryLabel: "메인으로", secondaryAction: "", secondaryLabel: "",
  }));
  assert.ok(await page.isVisible("#modal"));
  assert.deepEqual(await axeViolations(page), [], "game-complete dialog");
  await page.evaluate((json) => window.__kelvoGameUi.setState(json), menuPayload);
  assert.deepEqual(game.errors, []);
});

test("the canvas shows its ring only while it has the keyboard", async () => {
  const {page, game} = session;
  const outline = () => page.evaluate(() => getComputedStyle(document.querySelector("#canvas")).outlineStyle);
  await page.locator("#start-button").focus();
  const since = await game.count();
  await page.keyboard.press("Enter");
  await game.waitFor((p) => p.hudVisible, {since});
  await page.keyboard.press("Tab");
  await page.keyboard.press("Shift+Tab");
  assert.equal(await game.activeElementId(), "canvas");
  assert.equal(await outline(), "solid");
  await page.evaluate(() => document.querySelector("#canvas").blur());
  assert.equal(await outline(), "none");
});

test("a screen reader hears the card and the chosen pile, and follows the arrows", async () => {
  const {page, game} = session;
  const spoken = () => page.textContent("#trial-announcer");
  await page.locator("#canvas").focus();
  const payload = await game.last();
  const pile = (i) => payload.contentBlocks[1 + i].text.replace(/\s+/g, " ");
  assert.equal(await spoken(),
    `${payload.leftLines.join(", ")}. 카드: ${payload.contentBlocks[0].text.replace(/\s+/g, " ")}. 1번 더미: ${pile(0)}`);
  for (const [key, expected] of [["ArrowDown", 1], ["ArrowDown", 2], ["ArrowUp", 1]]) {
    await page.keyboard.press(key);
    // The game tells the page after the frame that takes the key.
    const line = `${expected + 1}번 더미: ${pile(expected)}`;
    await page.waitForFunction((want) => document.querySelector("#trial-announcer").textContent === want, line,
      {timeout: 5000}).catch(() => {});
    assert.equal(await spoken(), line);
  }
});

test("with picture cards on, no axe violations on the start screen and a picture trial", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL + "?cards=pictures");
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  assert.equal(await page.getByRole("switch", {name: "카드를 그림으로 보기"}).isChecked(), true);
  assert.deepEqual(await axeViolations(page), [], "start screen, switch on");
  const since = await game.count();
  await page.locator("#start-button").click();
  await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
  assert.deepEqual(await axeViolations(page), [], "picture trial");
  assert.deepEqual(game.errors, []);
});
