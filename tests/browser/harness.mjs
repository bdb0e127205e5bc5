// Shared helpers of the browser tests: a fresh headless Chromium per test file, a recorder of
// every payload the game hands to the page, and ways to press the game's pile buttons.
import { mkdir, mkdtemp, readFile, rm } from "node:fs/promises";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const REPO = join(dirname(fileURLToPath(import.meta.url)), "..", "..");
export const BASE_URL = process.env.TRIVANE_WEB_URL ?? "http://127.0.0.1:8000/";
export const ARTIFACTS = process.env.TRIVANE_WEB_ARTIFACTS ?? join(REPO, "test-artifacts", "web");
export const CHROMIUM = process.env.CHROMIUM ?? "/usr/bin/chromium";

// axe-core's WCAG 2.2 AA checks, read on first use.
const AXE_TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"];
let axeSource = null;

// axe's WCAG 2.2 AA violations in a page or frame (not inside its frames), as "rule: target" lines.
export async function axeViolations(frame) {
  axeSource ??= await readFile(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
  if (!(await frame.evaluate(() => typeof window.axe === "object"))) await frame.addScriptTag({content: axeSource});
  const result = await frame.evaluate((tags) => window.axe.run(document, {runOnly: {type: "tag", values: tags}, iframes: false}), AXE_TAGS);
  return result.violations.flatMap((v) => v.nodes.map((n) => `${v.id}: ${n.target.join(" ")}`));
}
export const CHROMIUM_ARGS = [
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--no-first-run",
  "--disable-sync",
];

// The session file and the trial log this version of the game writes (the current version of
// its columns), the game's guard on double presses and how long its right/wrong message shows
// (ms), as the game itself gives them to the page (trivane_page_facts). They are read from the
// first game that sends a payload, so they are there for every test from its first wait on.
export let SESSION_FILE = null;
export let TRIAL_FILE = null;
export let PRESS_GUARD_MS = null;
export let MESSAGE_MS = null;

async function takeFacts(page) {
  if (SESSION_FILE !== null) return;
  const facts = await page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._trivane_page_facts())));
  SESSION_FILE = `${facts.logFolder}/${facts.sessionFile}`;
  TRIAL_FILE = `${facts.logFolder}/${facts.trialLogs.at(-1).file}`;
  PRESS_GUARD_MS = facts.pressGuardMs;
  MESSAGE_MS = facts.messageMs;
}
export const RIGHT = "맞았습니다.";
export const WRONG = "규칙이 바뀌었을 수 있습니다. 다시 살펴보세요.";
export const PAYLOAD_KEYS = [
  "menuVisible", "hudVisible", "modalVisible", "blockPointer", "leftLines", "rightLines", "centerLine",
  "contentBlocks", "toastText", "modalKind", "modalTitle", "modalBody", "modalLines", "primaryAction",
  "primaryLabel", "secondaryAction", "secondaryLabel", "resumeLabel",
];

// Runs in the page before its own scripts: every setState text is kept, parsed, with the time
// it arrived, and whatever object the page installs as __kelvoGameUi is wrapped. The time of the
// last mouse or finger press is kept too.
export function recordPayloads() {
  window.__trivanePayloads = [];
  window.__trivaneLastPressAt = 0;
  for (const type of ["pointerdown", "touchstart", "mousedown", "click"]) {
    window.addEventListener(type, (e) => {
      if (e.isTrusted || e.detail > 0) window.__trivaneLastPressAt = Math.max(window.__trivaneLastPressAt, e.timeStamp);
    }, true);
  }
  let current;
  Object.defineProperty(globalThis, "__kelvoGameUi", {
    configurable: true,
    get: () => current,
    set(ui) {
      if (ui && typeof ui.setState === "function") {
        const setState = ui.setState.bind(ui);
        ui.setState = (json) => {
          window.__trivanePayloads.push({at: performance.now(), text: json, payload: JSON.parse(json)});
          return setState(json);
        };
      }
      current = ui;
    },
  });
}

// A fresh browser with the game loaded; `prepare(context)` runs before the first visit (routes).
export async function openGame({hasTouch = false, viewport = {width: 1280, height: 800}, prepare, load = true} = {}) {
  const userDataDir = await mkdtemp(join(tmpdir(), "trivane-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
    viewport,
    hasTouch,
    acceptDownloads: true,
  });
  if (prepare) await prepare(context);
  const game = await gamePage(context, context.pages()[0]);
  if (load) await game.load();
  const page = game.page;
  return {
    page,
    game,
    context,
    async close() {
      await context.close();
      await rm(userDataDir, {recursive: true, force: true});
    },
  };
}

// A page of the context (a new tab unless one is given) that records the game's payloads;
// `before` runs in the page ahead of its own scripts, as an init script.
export async function gamePage(context, page = undefined, before = undefined) {
  const tab = page ?? (await context.newPage());
  const errors = [];
  tab.on("pageerror", (error) => errors.push(error));
  await tab.addInitScript(recordPayloads);
  if (before) await tab.addInitScript(before);
  return new GamePage(tab, errors);
}

export class GamePage {
  constructor(page, errors) {
    this.page = page;
    this.errors = errors;
  }

  // Navigates (or reloads) and waits for the menu payload.
  async load({reload = false} = {}) {
    if (reload) await this.page.reload();
    else await this.page.goto(BASE_URL);
    const payload = await this.waitFor((p) => p.menuVisible === true, {timeout: 30000});
    await this.storeInPlace();
    return payload;
  }

  // The start screen comes before the kept records are back; this waits for them.
  async storeInPlace() {
    await this.page.waitForFunction(() => !["loading", "waiting", undefined].includes(window.Module?.trivaneStorageState),
      null, {timeout: 30000});
  }

  async records() {
    return this.page.evaluate(() => window.__trivanePayloads);
  }

  async count() {
    return this.page.evaluate(() => window.__trivanePayloads.length);
  }

  async last() {
    const records = await this.records();
    return records.at(-1)?.payload;
  }

  // The first payload from index `since` on that satisfies pred; polls until timeout.
  async waitFor(pred, {since = 0, timeout = 10000} = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      const records = await this.records();
      for (let i = since; i < records.length; i++) {
        if (!pred(records[i].payload)) continue;
        await takeFacts(this.page);
        return {...records[i], index: i};
      }
      const left = deadline - Date.now();
      // The next payload (or a page loaded afresh, which starts its own list).
      const next = left > 0 && await this.page.waitForFunction(
        (n) => (window.__trivanePayloads?.length ?? 0) !== n, records.length, {timeout: left}).catch(() => false);
      if (!next) {
        throw new Error(`no matching payload within ${timeout} ms; last: ${JSON.stringify(records.at(-1)?.payload)}`);
      }
    }
  }

  // Waits until the page's own clock reads `at` (ms, performance.now()).
  async untilPageTime(at) {
    await this.page.waitForFunction((t) => performance.now() >= t, at, {timeout: 30000});
  }

  // Waits, by the page's own clock, until the game's guard on double presses has passed since the
  // last mouse or finger press and the last screen the game sent (which a press may have brought).
  async pastPressGuard() {
    const from = await this.page.evaluate(() => Math.max(window.__trivaneLastPressAt, window.__trivanePayloads.at(-1)?.at ?? 0));
    await this.untilPageTime(from + PRESS_GUARD_MS);
  }

  // Waits for `count` animation frames of the page.
  async pageFrames(count) {
    await this.page.evaluate((n) => new Promise((done) => {
      const frame = (left) => (left === 0 ? done() : requestAnimationFrame(() => frame(left - 1)));
      frame(n);
    }), count);
  }

  // Waits until the game's loop has run `count` more frames, so what the page handed it before
  // has been taken.
  async gameFrames(count = 3) {
    const from = await this.page.evaluate(() => Browser.mainLoop.currentFrameNumber);
    await this.page.waitForFunction(([n, c]) => Browser.mainLoop.currentFrameNumber >= n + c, [from, count], {timeout: 10000});
  }

  // Answers questions 1 to `questions` of the level on show by Space, each once its card shows
  // with no message; gives the index of the last answer's message.
  async answerBySpace(questions, since) {
    let index = since;
    for (let q = 1; q <= questions; q++) {
      ({index} = await this.waitFor(
        (p) => p.hudVisible && questionOf(p) === `문항 ${q} / 10` && p.toastText === "", {since: index}));
      await this.page.keyboard.press("Space");
      ({index} = await this.waitFor((p) => p.toastText !== "", {since: index}));
    }
    return index;
  }

  // Client coordinates of a point of the 1440 x 900 game surface.
  async clientPoint(x, y) {
    const rect = await this.page.locator("#canvas").boundingBox();
    return {x: rect.x + (x * rect.width) / 1440, y: rect.y + (y * rect.height) / 900};
  }

  // Centre of option i of a trial payload (its blocks are the prompt, then the options).
  async optionPoint(payload, i) {
    const block = payload.contentBlocks[1 + i];
    return this.clientPoint(block.x + block.w / 2, block.y + block.h / 2);
  }

  async activeElementId() {
    return this.page.evaluate(() => document.activeElement?.id ?? null);
  }

  // The file's bytes from the game's file system, or null when it does not exist.
  async fileBytes(path) {
    return this.page.evaluate((file) => {
      const fs = window.Module && window.Module.FS;
      if (!fs || !fs.analyzePath(file).exists) return null;
      return Array.from(fs.readFile(file));
    }, path);
  }

  async csvRows(path) {
    const bytes = await this.fileBytes(path);
    if (bytes === null) return null;
    const text = Buffer.from(bytes).toString("utf8");
    const lines = text.split("\r\n");
    if (lines.at(-1) === "") lines.pop();
    const header = lines[0].split(",");
    return lines.slice(1).map((line) => Object.fromEntries(line.split(",").map((v, i) => [header[i], v])));
  }

  async screenshot(name) {
    await mkdir(ARTIFACTS, {recursive: true});
    await this.page.screenshot({path: join(ARTIFACTS, name)});
  }
}

export const questionOf = (payload) => payload.leftLines?.[1] ?? "";

// Plays one answer from the start screen by Space and goes back to it with Esc.
export async function playOneAnswer(game) {
  const {page} = game;
  let since = await game.count();
  await page.locator("#start-button").press("Enter");
  let {index} = await game.waitFor((p) => p.hudVisible && p.toastText === "", {since});
  await page.locator("#canvas").focus();
  await page.keyboard.press("Space");
  ({index} = await game.waitFor((p) => p.toastText !== "", {since: index}));
  since = await game.count();
  await page.keyboard.press("Escape");
  await game.waitFor((p) => p.menuVisible === true, {since});
}
