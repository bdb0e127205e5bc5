// One whole level played from the host page: the menu's start button, answers by canvas clicks
// and by keys, the right/wrong message, the level-complete dialog and back to the menu.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openGame, PAYLOAD_KEYS, questionOf, RIGHT, SESSION_FILE, TRIAL_FILE, WRONG } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

test("the menu payload and the menu the page shows", async () => {
  const {game, page} = session;
  const [first] = await game.records();
  // The whole payload in the menu state, byte for byte as the page receives it.
  assert.equal(first.text,
    '{"menuVisible": true, "hudVisible": false, "modalVisible": false, "blockPointer": true, "leftLines": [], ' +
    '"rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", "modalKind": "", ' +
    '"modalTitle": "", "modalBody": "", "modalLines": [], "primaryAction": "", "primaryLabel": "", ' +
    '"secondaryAction": "", "secondaryLabel": "", "resumeLabel": ""}');

  assert.equal(await page.getAttribute("html", "lang"), "ko");
  assert.equal(await page.textContent("#menu-title"), "Trivane");
  assert.equal(await page.textContent("#menu-subtitle"), "맞다·틀리다 알림만 보고 숨은 규칙을 알아내 보세요.");
  assert.equal(await page.textContent("#menu-hint"), "I: 게임 안내");
  assert.ok(await page.isVisible("#start-button"));
  assert.ok(await page.isVisible("#blocker"), "presses over the canvas are caught on the menu");
  assert.ok(await page.isHidden("#download-button"), "no session file yet in a fresh profile");
  assert.ok(await page.isHidden("#hud"));
  assert.ok(await page.isHidden("#modal"));

  // The 1440 x 900 surface is scaled to fit 1280 x 800 with its aspect kept.
  const box = await page.locator("#canvas").boundingBox();
  assert.ok(Math.abs(box.width / box.height - 1.6) < 0.01, `aspect ${box.width}x${box.height}`);
  assert.ok(box.width <= 1280 && box.height <= 800 && (box.width >= 1270 || box.height >= 790));
  const startHeight = (await page.locator("#start-button").boundingBox()).height;
  assert.ok(startHeight >= 60, `start button ${startHeight}px high`);
  await game.screenshot("menu.png");
});

test("a level played by clicks and keys ends in the level-complete dialog and back on the menu", async () => {
  const {game, page} = session;
  await page.click("#start-button");
  let {payload, index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10");
  assert.equal(await game.activeElementId(), "canvas", "the page action gives the keyboard back to the canvas");
  assert.deepEqual(Object.keys(payload), PAYLOAD_KEYS);
  assert.deepEqual(payload.leftLines, ["단계 1", "문항 1 / 10"]);
  assert.deepEqual(payload.rightLines, ["점수 0"]);
  assert.equal(payload.centerLine, "카드를 놓을 자리를 골라 주세요.");
  assert.equal(payload.contentBlocks.length, 5, "the card and four piles");
  assert.ok(await page.isHidden("#menu"));
  assert.ok(await page.isHidden("#blocker"));
  assert.deepEqual(await page.locator("#hud-left p").allTextContents(), ["단계 1", "문항 1 / 10"]);
  assert.equal(await page.textContent("#hud-center"), "카드를 놓을 자리를 골라 주세요.");
  assert.deepEqual(await page.locator("#hud-right p").allTextContents(), ["점수 0"]);

  // Each block stands where the game would have drawn its text, at the canvas's scale.
  const canvas = await page.locator("#canvas").boundingBox();
  const scale = canvas.width / 1440;
  const blocks = page.locator("#blocks .block");
  assert.equal(await blocks.count(), 5);
  for (let i = 0; i < 5; i++) {
    const want = payload.contentBlocks[i];
    const got = await blocks.nth(i).boundingBox();
    assert.ok(Math.abs(got.x - (canvas.x + want.x * scale)) < 1.5 && Math.abs(got.y - (canvas.y + want.y * scale)) < 1.5 &&
      Math.abs(got.width - want.w * scale) < 1.5 && Math.abs(got.height - want.h * scale) < 1.5,
      `block ${i} at ${JSON.stringify(got)} for ${JSON.stringify(want)}`);
    assert.equal(await blocks.nth(i).textContent(), want.text);
    const style = await blocks.nth(i).evaluate((e) => {
      const s = getComputedStyle(e);
      return {fontSize: parseFloat(s.fontSize), weight: s.fontWeight, color: s.color, pointer: s.pointerEvents};
    });
    assert.ok(Math.abs(style.fontSize - want.fontSize * scale) < 0.5, `font ${style.fontSize}`);
    assert.equal(style.weight, "800");
    assert.equal(style.color, "rgb(48, 50, 62)");
    assert.equal(style.pointer, "none");
  }
  await game.screenshot("trial.png");

  // Odd questions by a click on the canvas, even ones by arrows and Space; the piles taken in
  // turn so that every position is pressed.
  let right = 0;
  for (let q = 1; q <= 10; q++) {
    ({payload, index} = await game.waitFor(
      (p) => p.hudVisible && questionOf(p) === `문항 ${q} / 10` && p.toastText === "", {since: index}));
    const option = (q - 1) % 4;
    // The game drops a pointer press that comes right after the start button, as the second
    // half of a double click; a player looks at the first card before pressing.
    if (q === 1) await game.pastPressGuard();
    if (q % 2 === 1) {
      const point = await game.optionPoint(payload, option);
      await page.mouse.click(point.x, point.y);
    } else {
      for (let k = 0; k < option; k++) await page.keyboard.press("ArrowDown");
      await page.keyboard.press("Space");
    }
    ({payload, index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
    assert.ok([RIGHT, WRONG].includes(payload.toastText), payload.toastText);
    assert.equal(questionOf(payload), `문항 ${q} / 10`, "the feedback stays on the question answered");
    if (payload.toastText === RIGHT) right++;
    assert.deepEqual(payload.rightLines, [`점수 ${right}`]);
    assert.equal(await page.textContent("#toast"), payload.toastText);
    assert.ok(await page.isVisible("#toast"));
    const classes = await page.evaluate(() => [...document.querySelector("#toast").classList]);
    assert.deepEqual(classes.filter((c) => c === "right" || c === "wrong"), [payload.toastText === RIGHT ? "right" : "wrong"]);
    if (q === 1) await game.screenshot("feedback.png");
  }
  assert.equal(await page.getAttribute("#toast", "role"), "status");
  assert.equal(await page.getAttribute("#toast", "aria-live"), "polite");

  // Each press reached the pile it was aimed at, by the means it was made.
  const trials = await game.csvRows(TRIAL_FILE);
  if (trials !== null) {
    assert.equal(trials.length, 10);
    const chosen = trials.map((row) => Number(row.chosen));
    const base = Math.min(...chosen);
    assert.deepEqual(chosen.map((c) => c - base), [0, 1, 2, 3, 0, 1, 2, 3, 0, 1]);
    assert.deepEqual(trials.map((row) => row.input),
      ["mouse", "keyboard", "mouse", "keyboard", "mouse", "keyboard", "mouse", "keyboard", "mouse", "keyboard"]);
  }

  ({payload, index} = await game.waitFor((p) => p.modalVisible, {since: index}));
  assert.deepEqual(
    {...payload, contentBlocks: undefined},
    {
      menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true, leftLines: [], rightLines: [],
      centerLine: "", contentBlocks: undefined, toastText: "", modalKind: "level-complete", modalTitle: "단계를 마쳤습니다",
      modalBody: "\"다음 단계\" 버튼이나 스페이스바로 계속 진행할 수 있습니다.", modalLines: [`이번 단계 점수 ${right} / 10`],
      primaryAction: "next", primaryLabel: "다음 단계", secondaryAction: "menu", secondaryLabel: "메인으로",
      resumeLabel: "",
    });
  assert.deepEqual(payload.contentBlocks, []);
  assert.ok(await page.isVisible("#modal"));
  assert.ok(await page.isVisible("#blocker"));
  assert.ok(await page.isHidden("#hud"));
  assert.ok(await page.isHidden("#toast"));
  assert.equal(await page.locator("#blocks .block").count(), 0);
  assert.equal(await page.textContent("#modal-title"), "단계를 마쳤습니다");
  assert.deepEqual(await page.locator("#modal-lines li").allTextContents(), [`이번 단계 점수 ${right} / 10`]);
  assert.equal(await page.textContent("#modal-primary"), "다음 단계");
  assert.equal(await page.textContent("#modal-secondary"), "메인으로");
  for (const id of ["#modal-primary", "#modal-secondary"]) {
    assert.ok((await page.locator(id).boundingBox()).height >= 60, `${id} at least 60 px high`);
  }
  assert.equal(await game.fileBytes(SESSION_FILE), null, "the session is still open");
  await game.screenshot("dialog.png");

  await page.getByRole("button", {name: "메인으로"}).click();
  ({payload} = await game.waitFor((p) => p.menuVisible, {since: index}));
  assert.equal(await game.activeElementId(), "start-button", "back on the menu, 시작하기 has the keyboard");
  const rows = await game.csvRows(SESSION_FILE);
  assert.equal(rows.length, 1);
  assert.equal(rows[0].game, "zemmik_69_trivane");
  assert.equal(rows[0].status, "stopped");
  assert.equal(rows[0].correct_actions, String(right));
  assert.equal(rows[0].wrong_actions, String(10 - right));
  await page.waitForSelector("#download-button", {state: "visible"});
  assert.deepEqual(game.errors, []);
});
