// Figures of the browser build in one run, on the loopback interface: the gzip-compressed size
// of everything the page loads and the size of the Brotli copies that the server sends, the
// time from navigation to the game's first state payload, and how busy the page's main thread
// is while the start screen and a trial screen stand still (Chromium's TaskDuration over a
// quiet stretch).
// Usage: node bench/web_load.mjs [WEB_DIR] [--runs N] [--idle-seconds S]
// (WEB_DIR defaults to build/web)
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { existsSync, statSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";
import { CHROMIUM, CHROMIUM_ARGS, recordPayloads } from "../tests/browser/harness.mjs";
import { serve } from "./serve.mjs";

const REPO = join(dirname(fileURLToPath(import.meta.url)), "..");
const SIZE_TARGET = 450 * 1024;
const TIME_TARGET_MS = 500;
const IDLE_TARGET = 0.02;

const args = process.argv.slice(2);
const runsAt = args.indexOf("--runs");
const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 5;
const idleAt = args.indexOf("--idle-seconds");
const idleSeconds = idleAt >= 0 ? Number(args.splice(idleAt, 2)[1]) : 8;
const webDir = resolve(args[0] ?? join(REPO, "build", "web"));

// A page in a fresh browser context (empty cache and storage) that keeps every payload the game
// hands it, with the time it came (window.__trivanePayloads, as the browser tests keep them).
async function gamePage(browser) {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  const page = await context.newPage();
  await page.addInitScript(recordPayloads);
  return {context, page};
}

// One cold load: every response's body, and when the first payload came.
async function load(browser, url) {
  const {context, page} = await gamePage(browser);
  try {
    const bodies = [];
    page.on("response", (response) => bodies.push(response.body().then((b) => [response.url(), b], () => null)));
    await page.goto(url);
    await page.waitForFunction(() => window.__trivanePayloads.length > 0, null, {timeout: 30000});
    const firstPayloadMs = await page.evaluate(() => window.__trivanePayloads[0].at);
    const files = (await Promise.all(bodies)).filter(Boolean);
    return {firstPayloadMs, files};
  } finally {
    await context.close();
  }
}

// The share of one core that the page's main thread spent on tasks during `seconds` of no input.
async function busyShare(cdp, seconds) {
  const taskSeconds = async () => {
    const {metrics} = await cdp.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration").value;
  };
  const startTask = await taskSeconds();
  const startWall = performance.now();
  await new Promise((done) => setTimeout(done, seconds * 1000));
  const busy = (await taskSeconds()) - startTask;
  return busy / ((performance.now() - startWall) / 1000);
}

// The main thread's share while the start screen stands still, then while the first trial
// screen stands still (after the start button, with no answer given).
async function idleShares(browser, url) {
  const {context, page} = await gamePage(browser);
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.__trivanePayloads.some((r) => r.payload.menuVisible), null, {timeout: 30000});
    const cdp = await context.newCDPSession(page);
    await cdp.send("Performance.enable");
    // The page settles (fonts, first layout) before the quiet stretch.
    await page.waitForTimeout(1000);
    const start = await busyShare(cdp, idleSeconds);
    await page.click("#start-button");
    await page.waitForFunction(() => window.__trivanePayloads.at(-1).payload.hudVisible, null, {timeout: 30000});
    await page.mouse.move(0, 0);
    await page.waitForTimeout(1000);
    const trial = await busyShare(cdp, idleSeconds);
    return {start, trial};
  } finally {
    await context.close();
  }
}

const {server, url} = await serve(webDir);
const browser = await chromium.launch({executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS});
try {
  const times = [];
  let files = [];
  for (let i = 0; i < runs; i++) {
    const result = await load(browser, url);
    times.push(result.firstPayloadMs);
    files = result.files;
  }
  let raw = 0;
  let gzipped = 0;
  // What the server sends: the build's Brotli copy where it has one, else the file.
  let served = 0;
  console.log("file                     bytes    gzipped  served br");
  for (const [fileUrl, body] of files) {
    const packed = gzipSync(body, {level: 9}).length;
    raw += body.length;
    gzipped += packed;
    const name = new URL(fileUrl).pathname;
    const copy = join(webDir, name === "/" ? "index.html" : name) + ".br";
    const sent = existsSync(copy) ? statSync(copy).size : body.length;
    served += sent;
    console.log(`${name.padEnd(20)} ${String(body.length).padStart(10)} ${String(packed).padStart(10)} ` +
      `${String(sent).padStart(10)}`);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const kb = (n) => (n / 1024).toFixed(1) + " KiB";
  console.log(`total transfer (gzip -9): ${kb(gzipped)} (raw ${kb(raw)}); target <= ${SIZE_TARGET / 1024} KiB: ` +
    (gzipped <= SIZE_TARGET ? "met" : "MISSED"));
  console.log(`sent by scripts/serve-web.py to a browser that takes Brotli: ${kb(served)}, uncompressed ` +
    `${kb(raw)} (${(served / raw * 100).toFixed(0)} %)`);
  console.log(`navigation to first payload: median ${median.toFixed(0)} ms over ${runs} cold loads ` +
    `(min ${times[0].toFixed(0)}, max ${times.at(-1).toFixed(0)}); target <= ${TIME_TARGET_MS} ms: ` +
    (median <= TIME_TARGET_MS ? "met" : "MISSED"));
  const idle = await idleShares(browser, url);
  const percent = (share) => (share * 100).toFixed(1) + " %";
  for (const [name, share] of [["still start screen", idle.start], ["still trial screen", idle.trial]]) {
    console.log(`main thread busy on a ${name}: ${percent(share)} over ${idleSeconds} s; target <= ` +
      `${percent(IDLE_TARGET)}: ${share <= IDLE_TARGET ? "met" : "MISSED"}`);
  }
} finally {
  await browser.close();
  server.kill();
}
