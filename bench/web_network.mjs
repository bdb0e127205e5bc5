// The browser build's start beside its anchors, all measured in one run:
// - loopback, cold context: navigation to the game's first state payload, against a blank page
//   from the same server that hands a payload as soon as it is parsed (the ratio is the figure;
//   absolute times do not carry between machines), and one such load step by step;
// - an emulated slow connection (150 ms latency, 1.6 Mbit/s down, as a weak Wi-Fi): when the
//   page first shows something, and when the start screen is usable, on a first visit and on a
//   second visit served by the service worker's cache;
// - what a first visit transfers, with the build's compressed copies and without them.
// Usage: node bench/web_network.mjs [WEB_DIR] [--runs N]   (WEB_DIR defaults to build/web)
import { cpSync, mkdtempSync, readdirSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { CHROMIUM, CHROMIUM_ARGS, recordPayloads } from "../tests/browser/harness.mjs";
import { serve } from "./serve.mjs";

const REPO = join(dirname(fileURLToPath(import.meta.url)), "..");
const SLOW = {offline: false, latency: 150, downloadThroughput: 1.6e6 / 8, uploadThroughput: 0.75e6 / 8};
const RATIO_TARGET = 4;
const SLOW_TARGET_MS = 3000;

const args = process.argv.slice(2);
const runsAt = args.indexOf("--runs");
const runs = runsAt >= 0 ? Number(args.splice(runsAt, 2)[1]) : 7;
const webDir = resolve(args[0] ?? join(REPO, "build", "web"));

// A page that hands a payload the moment it is parsed, the way the game's page records one.
const BLANK_PAGE = `<!doctype html><html lang="ko"><head><meta charset="utf-8"><title>blank</title></head>
<body><script>window.__kelvoGameUi = {setState() {}}; window.__kelvoGameUi.setState("{}");</script></body></html>`;

// Two copies of the build: as built, with the blank page beside it, and without the compressed
// copies.
function stage() {
  const root = mkdtempSync(join(tmpdir(), "trivane-web-network-"));
  const packed = join(root, "packed");
  const plain = join(root, "plain");
  cpSync(webDir, packed, {recursive: true});
  writeFileSync(join(packed, "blank.html"), BLANK_PAGE);
  cpSync(webDir, plain, {recursive: true, filter: (src) => !/\.(br|gz|symbols)$/.test(src)});
  return {root, packed, plain};
}

const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.floor((values.length - 1) * q + 0.5)];
const median = (values) => quantile(values, 0.5);

// The page logs its first payload, and the bench waits for that log line. Polling the page
// instead would have Playwright put its own script into the page during the game's load (tens
// of milliseconds of the page's main thread), which the blank page, done before the first poll,
// never pays.
const FIRST_PAYLOAD = "trivane:first-payload";
function announceFirstPayload() {
  const list = window.__trivanePayloads;
  const push = list.push.bind(list);
  list.push = (...items) => {
    if (list.length === 0) console.debug("trivane:first-payload");
    return push(...items);
  };
}
const firstPayload = (page) =>
  page.waitForEvent("console", {predicate: (m) => m.text() === FIRST_PAYLOAD, timeout: 60000});

// Navigation to the first payload of `path`, in a fresh context, and when something was first
// painted; with `slow`, on the emulated connection, also what the network carried. The DevTools
// network domain that emulates and counts is only turned on then: its bookkeeping of every
// request weighs on the game's page, with five files before its first payload, more than on the
// blank page with one.
async function visit(context, url, {slow = false} = {}) {
  const page = await context.newPage();
  let transferred = 0;
  if (slow) {
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW);
    cdp.on("Network.loadingFinished", (e) => (transferred += e.encodedDataLength));
  }
  const shown = firstPayload(page);
  await page.goto(url, {waitUntil: "commit"});
  await shown;
  const firstPayloadMs = await page.evaluate(() => window.__trivanePayloads[0].at);
  const firstPaintMs = await page.evaluate(() =>
    performance.getEntriesByType("paint").find((e) => e.name === "first-contentful-paint")?.startTime ?? NaN);
  await page.waitForTimeout(200);
  await page.close();
  return {firstPayloadMs, firstPaintMs, transferred};
}

// Marks of one load's steps, taken in the page: the game's code compiled and instantiated, and
// the kept records in place.
function markSteps() {
  const steps = (window.__trivaneSteps = {});
  const mark = (name) => (steps[name] ??= performance.now());
  const compileStreaming = WebAssembly.compileStreaming;
  WebAssembly.compileStreaming = (...args) => compileStreaming.apply(WebAssembly, args).then((m) => (mark("compiled"), m));
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = (...args) => instantiate.apply(WebAssembly, args).then((r) => (mark("instantiated"), r));
  window.addEventListener("trivane-storage", (e) => {
    if (["saved", "local"].includes(e.detail?.state)) mark("records in place");
  });
}

// One cold load, step by step.
async function steps(browser, url) {
  const context = await freshContext(browser);
  try {
    await context.addInitScript(markSteps);
    const page = await context.newPage();
    const shown = firstPayload(page);
    await page.goto(url, {waitUntil: "commit"});
    await shown;
    await page.waitForFunction(() => window.__trivaneSteps["records in place"], null, {timeout: 60000, polling: 20});
    return await page.evaluate(() => {
      const first = window.__trivanePayloads[0].at;
      const files = performance.getEntriesByType("resource").filter((e) => e.startTime < first);
      return {
        "the start's files arrived": Math.max(...files.map((e) => e.responseEnd)),
        DOMContentLoaded: performance.getEntriesByType("navigation")[0].domContentLoadedEventStart,
        ...window.__trivaneSteps,
        "first payload": first,
      };
    });
  } finally {
    await context.close();
  }
}

async function freshContext(browser) {
  const context = await browser.newContext({viewport: {width: 1280, height: 800}});
  await context.addInitScript(recordPayloads);
  await context.addInitScript(announceFirstPayload);
  return context;
}

// A first visit, then a second one in the same context once the service worker holds the build.
async function twoVisits(browser, url, slow) {
  const context = await freshContext(browser);
  try {
    const first = await visit(context, url, {slow});
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker?.getRegistration();
      return registration?.active?.state === "activated";
    }, null, {timeout: 60000, polling: 100});
    await page.close();
    const second = await visit(context, url, {slow});
    return {first, second};
  } finally {
    await context.close();
  }
}

const files = (dir) => readdirSync(dir, {recursive: true}).map((name) => join(dir, name)).filter((p) => statSync(p).isFile());
const kib = (n) => (n / 1024).toFixed(0) + " KiB";
const ms = (n) => n.toFixed(0) + " ms";

const {root, packed, plain} = stage();
const servers = [];
const browser = await chromium.launch({executablePath: CHROMIUM, headless: true, args: CHROMIUM_ARGS});
try {
  const packedServer = await serve(packed);
  const plainServer = await serve(plain);
  servers.push(packedServer.server, plainServer.server);

  const game = [];
  const blank = [];
  for (let i = 0; i < runs; i++) {
    for (const [url, out] of [[packedServer.url, game], [packedServer.url + "blank.html", blank]]) {
      const context = await freshContext(browser);
      try {
        out.push((await visit(context, url)).firstPayloadMs);
      } finally {
        await context.close();
      }
    }
  }
  const ratio = median(game) / median(blank);
  // A load's time moves by about a fifth from one load to the next on a busy machine, so the
  // ratio of the medians comes with the spread of the ratios of each load to the blank page's
  // load beside it.
  const ratios = game.map((at, i) => at / blank[i]);
  console.log(`loopback, cold: first payload ${ms(median(game))}, blank page ${ms(median(blank))} ` +
    `(medians of ${runs}); ratio ${ratio.toFixed(1)}x, target <= ${RATIO_TARGET}x: ${ratio <= RATIO_TARGET ? "met" : "MISSED"}; ` +
    `load by load, quartiles ${quantile(ratios, 0.25).toFixed(1)}x to ${quantile(ratios, 0.75).toFixed(1)}x`);
  const marks = Object.entries(await steps(browser, packedServer.url)).sort((a, b) => a[1] - b[1]);
  console.log("one cold load, step by step: " + marks.map(([name, at]) => `${name} ${ms(at)}`).join(", "));

  for (const [name, server] of [["compressed copies", packedServer], ["no compressed copies", plainServer]]) {
    const {first, second} = await twoVisits(browser, server.url, true);
    console.log(`slow connection, ${name}: first visit paints at ${ms(first.firstPaintMs)}, start screen at ` +
      `${ms(first.firstPayloadMs)} (target <= ${SLOW_TARGET_MS} ms: ` +
      `${first.firstPayloadMs <= SLOW_TARGET_MS ? "met" : "MISSED"}), ${kib(first.transferred)} over the network; ` +
      `second visit start screen at ${ms(second.firstPayloadMs)}, ${kib(second.transferred)} over the network`);
  }
  const sizes = (dir, keep) => files(dir).filter(keep).reduce((sum, p) => sum + statSync(p).size, 0);
  console.log(`build on disk: ${kib(sizes(plain, () => true))} as files, ` +
    `${kib(sizes(packed, (p) => p.endsWith(".br")))} in Brotli copies, ${kib(sizes(packed, (p) => p.endsWith(".gz")))} in gzip copies`);
} finally {
  await browser.close();
  for (const server of servers) server.kill();
  rmSync(root, {recursive: true, force: true});
}
