// The page shows every text of a payload as text: markup that the game (or anything else)
// hands it never becomes an element.
import assert from "node:assert/strict";
import { after, before, test } from "node:test";
import { openGame } from "./harness.mjs";

let session;
before(async () => {
  session = await openGame();
});
after(async () => {
  await session?.close();
});

const markup = (name) =>
  `<img src="x" onerror="window.__pwned='${name}'"><b>${name}</b> &amp; <script>window.__pwned='${name}'</script>`;

test("markup in every text of a payload is shown literally", async () => {
  const {page} = session;
  const payload = {
    menuVisible: false, hudVisible: true, modalVisible: true, blockPointer: true,
    leftLines: [markup("left1"), markup("left2")], rightLines: [markup("right")], centerLine: markup("center"),
    contentBlocks: [{x: 188, y: 150, w: 1064, h: 132, text: markup("block"), fontSize: 30, fontWeight: 800,
      color: "#30323e", paddingX: 16, paddingY: 10, lineHeight: 1.25}],
    toastText: markup("toast"), modalKind: markup("kicker"), modalTitle: markup("title"), modalBody: markup("body"),
    modalLines: [markup("line")], primaryAction: "menu", primaryLabel: markup("primary"),
    secondaryAction: "next", secondaryLabel: markup("secondary"),
  };
  await page.evaluate((json) => globalThis.__kelvoGameUi.setState(json), JSON.stringify(payload));

  assert.equal(await page.locator("body img, body b, body script:not([src])").count(), 0, "no element made from a text");
  const shown = {
    "#hud-left p": ["left1", "left2"], "#hud-right p": ["right"], "#hud-center": ["center"],
    "#blocks .block": ["block"], "#toast": ["toast"], "#modal-title": ["title"],
    "#modal-body": ["body"], "#modal-lines li": ["line"], "#modal-primary": ["primary"],
    "#modal-secondary": ["secondary"],
  };
  for (const [selector, names] of Object.entries(shown)) {
    assert.deepEqual(await page.locator(selector).allTextContents(), names.map(markup), selector);
  }
  // A picture of the same address fails to load here; one made from the payload would have
  // failed, and run its handler, before it.
  await page.evaluate(() => new Promise((done) => {
    const picture = new Image();
    picture.onerror = picture.onload = done;
    picture.src = "x";
  }));
  assert.equal(await page.evaluate(() => window.__pwned), undefined);
});
