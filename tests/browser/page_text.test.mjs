// The page's texts on every screen, at the tall tablet and the phone on its side: Korean only
// (but the game's name, key names and file names), no line broken inside a word, another tab's
// notice on an opaque panel of its own, and the right/wrong message clear of the score.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { BASE_URL, gamePage, openGame, questionOf, WRONG } from "./harness.mjs";

const TALL = {width: 768, height: 1024};
const SIDE = {width: 844, height: 390};
const LANDSCAPE = {width: 1024, height: 768};

// Latin words a player or carer may see: the game's name and the names of keys.
const ALLOWED = new Set(["Trivane", "Esc", "Tab", "Enter", "Space", "I", "R", "S"]);
// The results page names the researchers whose ways of counting it follows.
const REPORT_ALLOWED = new Set([...ALLOWED, "Nelson", "Heaton"]);
const FILE_NAME = /^[\w.-]+\.(md|csv|zip)$/;

// Runs in the page or a frame: every visible text node (not the screen reader's own texts) with
// where each wrapped line break falls, as the characters either side of it.
function readTexts() {
  const shown = [];
  const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
  const range = document.createRange();
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    const parent = node.parentElement;
    const text = node.data;
    if (text.trim() === "" || parent.closest("script, style, .visually-hidden")) continue;
    if (!parent.checkVisibility({visibilityProperty: true, opacityProperty: true})) continue;
    const breaks = [];
    let last = null;
    for (let i = 0; i < text.length; i++) {
      range.setStart(node, i);
      range.setEnd(node, i + 1);
      const box = range.getClientRects()[0];
      // A space at a line's end may take no room: it belongs to neither line.
      if (!box || box.width === 0) continue;
      if (last !== null && box.top > last.top + last.height / 2) breaks.push(text.slice(last.at, i + 1));
      last = {at: i, top: box.top, height: box.height};
    }
    const owner = parent.id ? `#${parent.id}` : `${parent.tagName.toLowerCase()}.${parent.className}`;
    shown.push({owner, text, breaks});
  }
  return shown;
}

// A line break is between words when a space stands at it, or when it comes before a bracket
// that opens a note ("정도(측정 오차)"), where the line-breaking rules allow one too.
const insideWord = (around) => !/\s/.test(around) && !around.endsWith("(");

// Checks the visible texts of the page (and of the results page's frame, when open) at one size.
async function checkTexts(game, screen, viewport) {
  const {page} = game;
  await page.setViewportSize(viewport);
  await game.pageFrames(3);
  const texts = await page.evaluate(readTexts);
  // The results page, when open, is the report program's own (its style comes with it): only its
  // words are checked here.
  const report = page.frames().filter((f) => f.url().startsWith("blob:"));
  const reportTexts = (await Promise.all(report.map((f) => f.evaluate(readTexts)))).flat();
  assert.ok(texts.length > 0, `${screen}: texts shown`);
  const where = `${screen} at ${viewport.width}x${viewport.height}`;
  const english = (list, allowed) => list.flatMap(({owner, text}) =>
    (text.match(/[A-Za-z][\w.-]*/g) ?? []).map((w) => w.replace(/[.-]+$/, ""))
      .filter((w) => !allowed.has(w) && !FILE_NAME.test(w)).map((w) => `${owner}: ${w}`));
  assert.deepEqual(english(texts, ALLOWED), [], `${where}: English words`);
  assert.deepEqual(english(reportTexts, REPORT_ALLOWED), [], `${where}: English words on the results page`);
  const broken = texts.flatMap(({owner, text, breaks}) => breaks.filter(insideWord).map((b) => `${owner} "${text}": ${b}`));
  assert.deepEqual(broken, [], `${where}: lines broken inside a word`);
  return texts;
}

async function checkScreen(game, screen) {
  await checkTexts(game, screen, SIDE);
  return checkTexts(game, screen, TALL);
}

// The client rectangle of an element's text (its text nodes only, not the boxes around them).
const textBox = (page, selector) => page.locator(selector).evaluate((element) => {
  const range = document.createRange();
  const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
  const box = {left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity};
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    range.selectNodeContents(node);
    for (const r of range.getClientRects()) {
      box.left = Math.min(box.left, r.left);
      box.top = Math.min(box.top, r.top);
      box.right = Math.max(box.right, r.right);
      box.bottom = Math.max(box.bottom, r.bottom);
    }
  }
  return box;
});
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;

let session;
before(async () => {
  session = await openGame({viewport: TALL});
});
after(async () => {
  await session?.close();
});

test("every screen shows Korean only, wrapped between words, and the message clear of the score", async () => {
  const {page, game} = session;
  await checkScreen(game, "start screen");

  let since = await game.count();
  await page.keyboard.press("i");
  await game.waitFor((p) => p.modalVisible && p.modalKind === "guide", {since});
  await checkTexts(game, "guide", SIDE);
  await game.screenshot("page-text-guide-844x390.png");
  await checkTexts(game, "guide", TALL);
  since = await game.count();
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible, {since});

  since = await game.count();
  await page.keyboard.press("Space");
  let {index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === "문항 1 / 10" && p.toastText === "", {since});
  await checkScreen(game, "level");

  await game.pastPressGuard();
  await page.locator("#leave-button").focus();
  since = await game.count();
  await page.keyboard.press("Enter");
  ({index} = await game.waitFor((p) => p.modalVisible && p.modalTitle === "그만하시겠어요?", {since}));
  await checkTexts(game, "leave dialog", TALL);
  await checkTexts(game, "leave dialog", SIDE);
  await game.screenshot("page-text-leave-844x390.png");
  await page.setViewportSize(TALL);
  await page.keyboard.press("Escape");
  ({index} = await game.waitFor((p) => p.hudVisible && !p.modalVisible, {since: index}));
  await game.pastPressGuard();

  // The wrong message stays up only a moment: its payload is shown again, held, over a later card.
  let wrong = null;
  for (let q = 1; q <= 10; q++) {
    ({index} = await game.waitFor((p) => p.hudVisible && questionOf(p) === `문항 ${q} / 10` && p.toastText === "", {since: index}));
    await page.keyboard.press("Space");
    const shown = await game.waitFor((p) => p.toastText !== "", {since: index});
    index = shown.index;
    if (shown.payload.toastText === WRONG && wrong === null) wrong = shown.text;
  }
  assert.ok(wrong !== null, "a wrong answer in the level");
  ({index} = await game.waitFor((p) => p.modalVisible && p.modalKind === "level-complete", {since: index}));
  await checkScreen(game, "level-complete dialog");
  const levelComplete = (await game.records()).at(-1).text;

  await page.evaluate((json) => window.__kelvoGameUi.setState(json), wrong);
  for (const viewport of [TALL, SIDE, LANDSCAPE]) {
    await checkTexts(game, "wrong message", viewport);
    assert.equal(await page.textContent("#toast"), WRONG);
    const message = await page.locator("#toast").boundingBox();
    const box = {left: message.x, top: message.y, right: message.x + message.width, bottom: message.y + message.height};
    for (const side of ["#hud-left", "#hud-right", "#leave-button"]) {
      const lines = await textBox(page, side);
      assert.ok(!overlap(box, lines), `${viewport.width}x${viewport.height}: the message ${JSON.stringify(box)} over ${side} ${JSON.stringify(lines)}`);
    }
  }
  await page.setViewportSize(TALL);
  await game.pageFrames(3);
  await game.screenshot("page-text-wrong-768x1024.png");
  await page.evaluate((json) => window.__kelvoGameUi.setState(json), levelComplete);

  since = await game.count();
  await page.getByRole("button", {name: "메인으로"}).click();
  await game.waitFor((p) => p.menuVisible, {since});

  // The game-complete dialog takes 237 answers to reach: the page is shown the game's payload of it.
  const menuPayload = (await game.records()).at(-1).text;
  await page.evaluate((json) => window.__kelvoGameUi.setState(json), JSON.stringify({
    menuVisible: false, hudVisible: false, modalVisible: true, blockPointer: true, leftLines: [], rightLines: [],
    centerLine: "", contentBlocks: [], toastText: "", modalKind: "game-complete", modalTitle: "모든 단계를 마쳤습니다",
    modalBody: "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.", modalLines: ["전체 점수 150 / 237"],
    primaryAction: "menu", primaryLabel: "메인으로", secondaryAction: "", secondaryLabel: "", resumeLabel: "",
  }));
  await checkScreen(game, "game-complete dialog");
  await page.evaluate((json) => window.__kelvoGameUi.setState(json), menuPayload);
  await checkScreen(game, "start screen with records");

  await page.click("#report-button");
  await page.waitForFunction(() => document.querySelector("#report-frame")?.contentDocument?.body?.childElementCount > 0);
  await checkScreen(game, "results page");
  await game.screenshot("page-text-report-768x1024.png");
  await page.keyboard.press("Escape");
  assert.deepEqual(game.errors, []);
});

test("a second tab's notice stands on an opaque panel of its own, over a hidden start screen", async () => {
  const {page, context} = session;
  await page.setViewportSize(TALL);
  const second = await gamePage(context);
  await second.page.goto(BASE_URL);
  await second.page.waitForSelector("#loading:has-text('다른 탭에서 이미 열려 있습니다')");
  await second.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  for (const viewport of [TALL, SIDE, LANDSCAPE]) {
    const texts = await checkTexts(second, "two-tab notice", viewport);
    await second.screenshot(`page-text-two-tabs-${viewport.width}x${viewport.height}.png`);
    assert.ok(texts.some((t) => t.owner === "#loading-text"));
    const look = await second.page.evaluate(() => {
      const opaque = (element) => /^rgb\(/.test(getComputedStyle(element).backgroundColor);
      const notice = document.getElementById("loading-text");
      const words = document.createRange();
      words.selectNodeContents(notice);
      const box = words.getBoundingClientRect();
      // Every point of the notice's text shows the notice; every start-screen text there lies under it.
      const points = [];
      for (let x = box.left + 4; x < box.right - 4; x += 12) {
        for (let y = box.top + 4; y < box.bottom - 4; y += 12) points.push([x, y]);
      }
      const menuTexts = [...document.querySelectorAll("#menu *")].filter((e) => e.checkVisibility() && e.childElementCount === 0);
      return {
        panel: opaque(notice),
        cover: opaque(document.getElementById("loading")),
        onTop: points.every(([x, y]) => notice.contains(document.elementFromPoint(x, y))),
        menuShown: menuTexts.filter((e) => {
          const r = e.getBoundingClientRect();
          const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
          return hit !== null && e.contains(hit);
        }).map((e) => e.id || e.textContent),
      };
    });
    assert.deepEqual(look, {panel: true, cover: true, onTop: true, menuShown: []}, `${viewport.width}x${viewport.height}`);
  }
  await second.page.close();
  assert.deepEqual(second.errors, []);
});
