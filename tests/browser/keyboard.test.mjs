// Keyboard and touch in every screen: Tab leaves the game area, a dialog's buttons take the
// keyboard and Esc, I opens the guide by its place on the keyboard, the focus ring follows a
// finger, and a screen reader hears the board's card and piles by name.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openGame, questionOf, SESSION_FILE } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame({hasTouch: true});
});
after(async () => {
  await session?.close();
});

// Tab from the game area goes elsewhere, and Shift+Tab from the element after it comes back.
async function tabLeavesCanvas(page, game, after) {
  await page.locator("#canvas").focus();
  await page.keyboard.press("Tab");
  assert.equal(await game.activeElementId(), after, "Tab from the game area");
  if (after !== null && after !== "") {
    await page.keyboard.press("Shift+Tab");
    assert.equal(await game.activeElementId(), "canvas", "Shift+Tab back to the game area");
  }
}

// The ids that Tab goes through from 시작하기 until it leaves the page's controls.
async function tabOrder(page, game) {
  await page.locator("#start-button").focus();
  const order = ["start-button"];
  for (let i = 0; i < 8; i++) {
    await page.keyboard.press("Tab");
    const id = await game.activeElementId();
    if (!id || id === "start-button") break;
    order.push(id);
  }
  return order;
}

// Whether the focus ring's colour runs just above pile i of the trial payload (canvas pixels).
function ringOn(page, payload, i) {
  const block = payload.contentBlocks[1 + i];
  return page.evaluate(({x, y}) => {
    const facts = JSON.parse(Module.UTF8ToString(Module._trivane_page_facts()));
    const accent = [1, 3, 5].map((at) => parseInt(facts.palette.ACCENT.slice(at, at + 2), 16));
    const data = document.getElementById("canvas").getContext("2d").getImageData(x, y - 14, 1, 14).data;
    for (let i = 0; i < data.length; i += 4) {
      if (accent.every((c, k) => Math.abs(data[i + k] - c) <= 2)) return true;
    }
    return false;
  }, {x: Math.round(block.x + block.w / 2), y: block.y});
}

// A key event with this code and key on an element, as a keyboard in another layout or input
// mode sends it.
function sendKey(page, selector, code, key) {
  return page.evaluate(({selector, code, key}) => {
    document.querySelector(selector).dispatchEvent(new KeyboardEvent("keydown", {code, key, bubbles: true, cancelable: true}));
  }, {selector, code, key});
}

test("Tab leaves the game area on the menu, in play and in the level-complete dialog; Esc there leaves", async () => {
  const {page, game} = session;
  assert.equal(await game.activeElementId(), "start-button");
  await tabLeavesCanvas(page, game, "start-button");
  assert.deepEqual(await tabOrder(page, game), ["start-button", "guide-button", "cards-toggle", "assessment-toggle", "chooser-toggle"]);

  await page.locator("#start-button").focus();
  let since = await game.count();
  await page.keyboard.press("Space");
  let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
  assert.equal(await game.activeElementId(), "canvas");
  await page.keyboard.press("Tab");
  assert.notEqual(await game.activeElementId(), "canvas", "Tab leaves the game area in play");
  await page.locator("#canvas").focus();

  index = await game.answerBySpace(10, index);
  ({index} = await game.waitFor((p) => p.modalVisible && p.primaryAction === "next", {since: index}));
  await page.waitForFunction(() => document.activeElement?.id === "modal-primary", null, {timeout: 5000}).catch(() => {});
  assert.equal(await game.activeElementId(), "modal-primary", "the dialog's main button takes the keyboard");
  const outline = (id) => page.evaluate((id) => getComputedStyle(document.getElementById(id)).outlineStyle, id);
  assert.equal(await outline("modal-primary"), "solid", "the focused button shows its own ring");
  assert.equal(await page.textContent("#trial-announcer"), "", "nothing of the last card under the dialog");
  assert.equal(await page.locator("#blocks").textContent(), "");
  await page.keyboard.press("ArrowRight");
  assert.equal(await game.activeElementId(), "modal-secondary");
  assert.equal(await outline("modal-secondary"), "solid");
  await page.keyboard.press("Shift+Tab");
  assert.equal(await game.activeElementId(), "modal-primary");
  await page.keyboard.press("Shift+Tab");
  assert.equal(await game.activeElementId(), "canvas");
  await page.keyboard.press("Tab");
  assert.equal(await game.activeElementId(), "modal-primary", "Tab from the game area reaches the dialog");
  await game.screenshot("keyboard-dialog.png");

  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible, {since: index});
  assert.equal(await game.activeElementId(), "start-button", "back on the menu, 시작하기 has the keyboard");
  const rows = await game.csvRows(SESSION_FILE);
  assert.equal(rows.at(-1).status, "stopped");
  await page.waitForSelector("#download-button", {state: "visible"});
  // The level left after its last card is offered again from level 2, beside 시작하기.
  assert.deepEqual((await tabOrder(page, game)).slice(0, 7),
    ["start-button", "resume-button", "guide-button", "cards-toggle", "assessment-toggle", "chooser-toggle",
      await page.isVisible("#report-button") ? "report-button" : "download-button"]);
  await page.locator("#start-button").focus();
  await game.screenshot("keyboard-menu-after-game.png");
  assert.deepEqual(game.errors, []);
});

test("Esc in play leaves every time, though the start screen takes the keyboard before Esc is let go", async () => {
  const {page, game} = session;
  for (let round = 0; round < 2; round++) {
    await page.locator("#start-button").focus();
    let since = await game.count();
    await page.keyboard.press("Space");
    await game.waitFor((p) => p.hudVisible && p.toastText === "", {since});
    assert.equal(await game.activeElementId(), "canvas");
    since = await game.count();
    await page.keyboard.press("Escape");
    await game.waitFor((p) => p.menuVisible, {since});
    assert.equal(await game.activeElementId(), "start-button", `round ${round + 1}`);
  }
  assert.deepEqual(game.errors, []);
});

test("the guide opens from the I key's place whatever its key, and Esc leaves it", async () => {
  const {page, game} = session;
  for (const target of ["#start-button", "#canvas"]) {
    await page.locator(target).focus();
    const since = await game.count();
    await sendKey(page, target, "KeyI", "ㅑ");
    await game.waitFor((p) => p.modalVisible && p.modalKind === "guide", {since});
    await page.waitForFunction(() => document.activeElement?.id === "modal-primary", null, {timeout: 5000}).catch(() => {});
    assert.equal(await game.activeElementId(), "modal-primary", `the guide from ${target}`);
    // The guide's text scrolls in its own box, which the keys can scroll, so Tab reaches it
    // before the way out.
    await tabLeavesCanvas(page, game, "modal-lines");
    await page.keyboard.press("Tab");
    await page.keyboard.press("Tab");
    assert.equal(await game.activeElementId(), "modal-primary", "Tab from the guide's text");
    await page.locator("#modal-primary").focus();
    await page.keyboard.press("Escape");
    await game.waitFor((p) => p.menuVisible, {since});
    assert.equal(await game.activeElementId(), "start-button");
  }
  // Another key on the same place does nothing.
  const since = await game.count();
  await sendKey(page, "#start-button", "KeyK", "i");
  await game.gameFrames();
  assert.ok((await game.records()).slice(since).every((r) => r.payload.modalVisible !== true));
});

test("a tap on the fourth pile rings it, not the first, and the next card shows no ring until an arrow", async () => {
  const {page, game} = session;
  const start = await page.locator("#start-button").boundingBox();
  let since = await game.count();
  await page.touchscreen.tap(start.x + start.width / 2, start.y + start.height / 2);
  let {payload, index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10", {since});
  // Past the game's guard against double presses.
  await game.pastPressGuard();
  for (let i = 0; i < 4; i++) assert.equal(await ringOn(page, payload, i), false, `a tap on 시작하기: no ring on pile ${i + 1}`);
  const point = await game.optionPoint(payload, 3);
  await page.touchscreen.tap(point.x, point.y);
  ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
  await game.gameFrames(1);
  assert.equal(await ringOn(page, payload, 3), true, "the ring is on the tapped pile");
  assert.equal(await ringOn(page, payload, 0), false, "no ring on the first pile");
  await game.screenshot("touch-ring-on-tapped-pile.png");

  ({payload, index} = await game.waitFor((p) => questionOf(p) === "문항 2 / 10" && p.toastText === "", {since: index}));
  await game.gameFrames(1);
  for (let i = 0; i < 4; i++) assert.equal(await ringOn(page, payload, i), false, `no ring on pile ${i + 1}`);
  await game.screenshot("touch-next-card-no-ring.png");
  await page.locator("#canvas").focus();
  await page.keyboard.press("ArrowRight");
  await game.gameFrames();
  assert.equal(await ringOn(page, payload, 0), true, "an arrow shows the ring on the first pile");
  assert.deepEqual(game.errors, []);
});

test("a screen reader hears the card and each pile of the board by name", async () => {
  const {page, game} = session;
  const payload = await game.last();
  assert.ok(payload.hudVisible && payload.contentBlocks.length === 5);
  const labels = await page.locator("#blocks .visually-hidden").allTextContents();
  assert.deepEqual(labels, ["카드:", "1번 더미:", "2번 더미:", "3번 더미:", "4번 더미:"]);
  const heard = await page.locator("#blocks").textContent();
  assert.ok(heard.startsWith(`카드:${payload.contentBlocks[0].text}1번 더미:`), heard);
  assert.ok(heard.endsWith(`4번 더미:${payload.contentBlocks[4].text}`), heard);
  assert.deepEqual(game.errors, []);
});
