// Picture cards in the browser: ?cards=pictures draws the card and the piles as pictures on the
// canvas (read back pixel by pixel), and the start screen's switch is remembered on the device.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { BASE_URL, openGame } from "./harness.mjs";

// The card colours as the game paints them, by their words.
const CARD_COLORS = {"빨강": [180, 30, 25], "파랑": [40, 70, 220], "노랑": [250, 220, 20], "초록": [0, 170, 140]};
const COUNTS = {"1개": 1, "2개": 2, "3개": 3, "4개": 4};
// The board and the pile buttons on the 1440 x 900 surface: the board's top and height, the
// buttons' height; all share x 160 and width 1120.
const BOARD = {x: 160, y: 130, w: 1120, h: 172};
const PILE_HEIGHT = 115;

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

// For each rectangle, the patches (8-neighbour, 10 pixels or more) of every card colour on the
// canvas, by colour word.
async function patchesIn(page, rects) {
  return page.evaluate(({rects, colors}) => {
    const canvas = document.getElementById("canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const near = (i, [r, g, b]) => Math.abs(data[i] - r) <= 3 && Math.abs(data[i + 1] - g) <= 3 && Math.abs(data[i + 2] - b) <= 3;
    return rects.map((rect) => {
      const found = {};
      for (const [word, rgb] of Object.entries(colors)) {
        const seen = new Uint8Array(rect.w * rect.h);
        let patches = 0;
        for (let y0 = 0; y0 < rect.h; y0++) {
          for (let x0 = 0; x0 < rect.w; x0++) {
            const at = (x, y) => ((rect.y + y) * canvas.width + rect.x + x) * 4;
            if (seen[y0 * rect.w + x0] || !near(at(x0, y0), rgb)) continue;
            let area = 0;
            const stack = [[x0, y0]];
            seen[y0 * rect.w + x0] = 1;
            while (stack.length) {
              const [x, y] = stack.pop();
              area++;
              for (let dy = -1; dy <= 1; dy++) {
                for (let dx = -1; dx <= 1; dx++) {
                  const nx = x + dx, ny = y + dy;
                  if (nx < 0 || ny < 0 || nx >= rect.w || ny >= rect.h || seen[ny * rect.w + nx]) continue;
                  if (!near(at(nx, ny), rgb)) continue;
                  seen[ny * rect.w + nx] = 1;
                  stack.push([nx, ny]);
                }
              }
            }
            if (area >= 10) patches++;
          }
        }
        if (patches > 0) found[word] = patches;
      }
      return found;
    });
  }, {rects, colors: CARD_COLORS});
}

// Starts a game from the start screen and returns the first trial's payload.
async function startTrial(game) {
  const since = await game.count();
  await game.page.locator("#start-button").click();
  return (await game.waitFor((p) => p.hudVisible && p.contentBlocks?.length === 5 && p.toastText === "", {since})).payload;
}

// What each place should show by its words ("빨강  별  3개"): its colour word with its count.
function expectedOf(text) {
  const [color, , count] = text.split(/\s+/);
  return {[color]: COUNTS[count]};
}

// The board and the four piles of a trial payload, as rectangles of the surface.
function placesOf(payload) {
  return [BOARD].concat(payload.contentBlocks.slice(1).map((block) => {
    const middle = block.y + Math.floor(block.h / 2);
    return {x: BOARD.x, y: middle - Math.floor(PILE_HEIGHT / 2), w: BOARD.w, h: PILE_HEIGHT};
  }));
}

async function leaveToMenu(game) {
  const since = await game.count();
  await game.page.locator("#canvas").focus();
  await game.page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible, {since});
}

test("?cards=pictures draws the card and every pile in its colour with its count of shapes", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL + "?cards=pictures");
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  assert.equal(await page.getByRole("switch", {name: "카드를 그림으로 보기"}).isChecked(), true);

  const payload = await startTrial(game);
  const shown = await patchesIn(page, placesOf(payload));
  const expected = payload.contentBlocks.map((block) => expectedOf(block.text));
  assert.deepEqual(shown, expected, "the board, then the piles: colour word and number of shapes");
  // The words stay with the pictures for the page and its screen reader.
  assert.match(await page.locator("#blocks").innerText(), new RegExp(payload.contentBlocks[1].text.split(/\s+/)[0]));
  await game.screenshot("picture-cards-trial.png");
  await leaveToMenu(game);
  assert.deepEqual(game.errors, []);
});

test("the start screen's switch is remembered after a reload, and the address wins over it", async () => {
  const {page, game} = session;
  await page.goto(BASE_URL);
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  const toggle = page.getByRole("switch", {name: "카드를 그림으로 보기"});
  // ?cards=pictures above was only the address's choice: nothing was stored.
  assert.equal(await toggle.isChecked(), false);
  const box = await page.locator("#cards-choice").boundingBox();
  assert.ok(box.height >= 60, `the switch's row is ${box.height} px high`);

  // By keyboard, as a carer without a mouse would.
  await toggle.focus();
  await page.keyboard.press("Space");
  assert.equal(await toggle.isChecked(), true);
  await game.load({reload: true});
  assert.equal(await toggle.isChecked(), true, "remembered on the device");
  let payload = await startTrial(game);
  assert.notDeepEqual((await patchesIn(page, [BOARD]))[0], {}, "the remembered choice draws pictures");
  await leaveToMenu(game);

  await page.goto(BASE_URL + "?cards=words");
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  assert.equal(await toggle.isChecked(), false, "the address wins over the stored choice");
  payload = await startTrial(game);
  assert.deepEqual(await patchesIn(page, placesOf(payload)), [{}, {}, {}, {}, {}], "words only");
  await leaveToMenu(game);

  // Switched off on the page, the device remembers words again.
  await page.goto(BASE_URL);
  await game.waitFor((p) => p.menuVisible === true, {timeout: 30000});
  assert.equal(await toggle.isChecked(), true);
  await toggle.click();
  await game.load({reload: true});
  assert.equal(await toggle.isChecked(), false);
  assert.deepEqual(game.errors, []);
});
