// Opens the page that trivane-report writes in headless Chromium and checks that it renders
// with one mark per whole session and per trial, and that a player's page printed on A4 and
// turned grey still tells its legends' entries apart. Usage: node report_browser_check.mjs TRIVANE_REPORT
// Exits 77 (skipped) when playwright-core or Chromium is not installed.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const SKIP = 77;
const CHROMIUM = '/usr/bin/chromium';
const reportProgram = process.argv[2];
if (!reportProgram) {
  console.error('usage: node report_browser_check.mjs TRIVANE_REPORT');
  process.exit(2);
}

const require = createRequire(import.meta.url);
let playwright;
try {
  playwright = require('playwright-core');
} catch {
  console.log('SKIP: playwright-core is not installed (npm install at the repository root)');
  process.exit(SKIP);
}
if (!fs.existsSync(CHROMIUM)) {
  console.log(`SKIP: ${CHROMIUM} is missing`);
  process.exit(SKIP);
}

// ---------------------------------------------------------------------------------------
// A fixture made the way the game writes its logs: a simulated player who keeps the rule
// that was last right and tries another one after an error.
const RULES = ['color', 'shape', 'count'];
const VALUES = {
  color: ['빨강', '파랑', '노랑', '초록'],
  shape: ['동그라미', '세모', '네모', '별'],
  count: ['1개', '2개', '3개', '4개'],
};
let seed = 12345;
const random = (n) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed % n;
};
const levelPlan = (index) => (index <= 5 ? [2, 5] : index <= 11 ? [3, 4] : index <= 16 ? [4, 3] : [5, 3]);

function session(startedAt, seq, trialCount) {
  const rows = [];
  let belief = RULES[random(3)];
  let last = '';
  let previous = '';
  let since = null;
  let level = 0;
  while (rows.length < trialCount) {
    const [runs, length] = levelPlan(level);
    const rules = [];
    for (let r = 0; r < runs; r += 1) {
      const choices = RULES.filter((rule) => rule !== rules[rules.length - 1]);
      rules.push(choices[random(choices.length)]);
    }
    let question = 0;
    for (const rule of rules) {
      for (let i = 0; i < length && rows.length < trialCount; i += 1) {
        question += 1;
        if (last && rule !== last) {
          previous = last;
          since = 0;
        } else if (since !== null) {
          since += 1;
        }
        last = rule;
        const match = random(10) === 0 ? 'none' : belief;
        const correct = match === rule;
        let error = '';
        if (!correct) error = previous && match === previous ? 'perseverative' : match === 'none' ? 'unique' : 'other';
        if (!correct) belief = RULES.filter((r) => r !== belief)[random(2)];
        rows.push([startedAt, seq, rows.length + 1, level + 1, question, rule, previous, since ?? '',
          VALUES.color[random(4)], VALUES.shape[random(4)], VALUES.count[random(4)], random(4), match,
          correct ? 1 : 0, error, 400 + random(3000), ['mouse', 'keyboard', 'touch'][random(3)]].join(','));
      }
    }
    level += 1;
  }
  return rows;
}

const header = 'session_started_at,session_seq,trial,level,question,rule,previous_rule,trials_since_switch,' +
  'color,shape,count,chosen,chosen_match,correct,error_type,rt_ms,input';
const sessions = [
  session('2024-03-01T09:00:00', 1, 25),
  session('2024-03-03T09:10:00', 1, 60),
  session('2024-03-03T09:10:00', 2, 8),
  session('2024-03-05T10:00:00', 1, 237),
];
const latest = sessions[sessions.length - 1];
const expectedSwitches = latest.filter((row) => row.split(',')[7] === '0').length;
const lines = [header, ...sessions.flat()];
lines.splice(10, 0, '2024-03-01T09:00:00,1,999,1,1,color,,,빨강,별,2개,0,color,1,,900,mouse'); // implausible trial
lines.splice(20, 0, 'not,a,row');
const trialsCsv = `${lines.join('\r\n')}\r\n2024-03-05T10:00:00,1,238,20,1`; // cut off mid-write
const sessionsCsv = 'game,status,started_at,ended_at,duration_seconds,language,levels_cleared,correct_actions,' +
  'wrong_actions,hints_used,restarts,score\r\n' +
  'zemmik_69_trivane,stopped,2024-03-01T09:00:00,2024-03-01T09:03:00,180,ko,0,20,5,0,0,20\r\n' +
  'zemmik_69_trivane,completed,2024-03-05T10:00:00,2024-03-05T10:25:00,1500,ko,0,200,37,0,0,200\r\n';

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'trivane-report-check-'));
fs.writeFileSync(path.join(dir, 'zemmik_69_trivane_trials.csv'), trialsCsv);
fs.writeFileSync(path.join(dir, 'zemmik_69_trivane_sessions.csv'), sessionsCsv);
// The first line names the page written; the second says what was read.
const written = execFileSync(reportProgram, [dir], { encoding: 'utf8' }).split('\n')[0];
const page = path.join(dir, 'zemmik_69_trivane_report.html');
if (written !== page) throw new Error(`trivane-report wrote ${written}, expected ${page}`);

// ---------------------------------------------------------------------------------------
const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
};

// The grey level (ITU-R BT.601 luma) of each pixel of a PNG that Chromium wrote: 8-bit RGB or
// RGBA, not interlaced.
function greyPixels(png) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at);
    const type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error('an unexpected PNG');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y += 1) {
    const filter = raw[y * (stride + 1)];
    for (let x = 0; x < stride; x += 1) {
      const value = raw[y * (stride + 1) + 1 + x];
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const corner = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const paeth = () => {
        const p = left + up - corner;
        const [a, b, c] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - corner)];
        return a <= b && a <= c ? left : b <= c ? up : corner;
      };
      const predicted = [0, left, up, (left + up) >> 1, filter === 4 ? paeth() : 0][filter];
      rows[y * stride + x] = (value + predicted) & 0xff;
    }
  }
  const grey = new Float64Array(width * height);
  for (let i = 0; i < grey.length; i += 1) {
    const [r, g, b] = [rows[i * channels], rows[i * channels + 1], rows[i * channels + 2]];
    grey[i] = 0.299 * r + 0.587 * g + 0.114 * b;
  }
  return { width, height, grey };
}

// How far apart two grey pictures are: the mean difference of their grey levels (0..255); pictures
// of different sizes differ by their shape.
function greyDistance(a, b) {
  if (a.width !== b.width || a.height !== b.height) return 255;
  let sum = 0;
  for (let i = 0; i < a.grey.length; i += 1) sum += Math.abs(a.grey[i] - b.grey[i]);
  return sum / a.grey.length;
}

// Every legend's entries in grey: each entry's sample (a line, a mark or a swatch), pictured as
// shown and turned grey, must differ from every other entry's of the same legend.
async function legendsApartInGrey(tab, what) {
  const legends = await tab.$$('p.legend');
  let entries = 0;
  for (const [n, legend] of legends.entries()) {
    const samples = [];
    for (const item of await legend.$$('span.item')) {
      const sample = await item.$('svg.line-sample, .swatch');
      samples.push({ name: (await item.textContent()).trim(), picture: greyPixels(await sample.screenshot()) });
    }
    entries += samples.length;
    for (let i = 0; i < samples.length; i += 1) {
      for (let j = i + 1; j < samples.length; j += 1) {
        const distance = greyDistance(samples[i].picture, samples[j].picture);
        check(distance >= 6, `${what}, legend ${n + 1}: "${samples[i].name}" and "${samples[j].name}" look alike ` +
          `in grey (mean difference ${distance.toFixed(1)} of 255)`);
      }
    }
  }
  return entries;
}

const browser = await playwright.chromium.launch({
  executablePath: CHROMIUM,
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--no-first-run', '--disable-sync'],
});
try {
  const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
  const tab = await context.newPage();
  const requests = [];
  const errors = [];
  tab.on('request', (request) => requests.push(request.url()));
  tab.on('pageerror', (error) => errors.push(String(error)));
  tab.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  const url = pathToFileURL(page).href;
  await tab.goto(url, { waitUntil: 'load' });

  check(requests.every((request) => request === url), `the page loaded something else: ${requests.join(' ')}`);
  check(errors.length === 0, `errors in the page: ${errors.join(' | ')}`);
  check((await tab.title()) === '트리베인 기록 보고서', 'title');

  // Every mark is laid out inside its chart with a size.
  const marks = await tab.evaluate(() => {
    const inside = (selector, chart) => {
      const box = document.querySelector(chart).getBoundingClientRect();
      const all = [...document.querySelectorAll(selector)];
      const shown = all.filter((element) => {
        const r = element.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && r.left >= box.left - 1 && r.right <= box.right + 1 &&
          r.top >= box.top - 1 && r.bottom <= box.bottom + 1;
      });
      return { all: all.length, shown: shown.length };
    };
    return {
      accuracy: inside('.session-chart .mark-completed, .session-chart .mark-stopped', '.session-chart'),
      perseverative: inside('.perseveration-chart .mark-completed, .perseveration-chart .mark-stopped',
        '.perseveration-chart'),
      trials: inside('.trial-strip .mark-trial', '.trial-strip'),
      switches: inside('.trial-strip .mark-switch', '.trial-strip'),
      tableRows: document.querySelectorAll('table.measures tbody tr').length,
      chartWidth: document.querySelector('.session-chart').getBoundingClientRect().width,
      bodyFont: parseFloat(getComputedStyle(document.body).fontSize),
      skipped: document.querySelector('.skipped')?.textContent ?? '',
      matchColours: new Set([...document.querySelectorAll('.mark-trial')].map((m) => m.getAttribute('fill'))).size,
      shortSessions: document.querySelector('.short-sessions')?.textContent ?? '',
      summary: document.querySelector('.summary')?.textContent.replace(/\s*\n\s*/g, '') ?? '',
      laneOfMatch: Object.entries([...document.querySelectorAll('.mark-trial')].reduce((lanes, m) => {
        (lanes[m.dataset.match] ??= new Set()).add(m.getAttribute('y'));
        return lanes;
      }, {})).map(([match, ys]) => [match, [...ys]]),
    };
  });
  const expect = (name, got, want) => check(got === want, `${name}: ${got}, expected ${want}`);
  // A session of fewer cards than the first level's ten is named under the chart, not joined into its lines.
  const whole = sessions.filter((rows) => rows.length >= 10).length;
  expect('accuracy marks', marks.accuracy.all, whole);
  expect('accuracy marks shown', marks.accuracy.shown, whole);
  expect('perseverative marks', marks.perseverative.all, whole);
  expect('perseverative marks shown', marks.perseverative.shown, whole);
  check(marks.shortSessions.includes('2024-03-03 09:10 (2) (카드 8장)'), `short sessions: ${marks.shortSessions}`);
  check(marks.summary.startsWith('요약2024-03-05까지 4주 동안 4번 했습니다.'), `summary: ${marks.summary}`);
  // Without colour, a trial's mark still says what its pile matched: each kind has its own lane.
  check(marks.laneOfMatch.every(([, ys]) => ys.length === 1) &&
    new Set(marks.laneOfMatch.map(([, ys]) => ys[0])).size === marks.laneOfMatch.length,
  `the strip's lanes: ${JSON.stringify(marks.laneOfMatch)}`);
  expect('trial marks', marks.trials.all, latest.length);
  expect('trial marks shown', marks.trials.shown, latest.length);
  expect('rule change marks', marks.switches.all, expectedSwitches);
  expect('table rows', marks.tableRows, sessions.length);
  check(marks.chartWidth > 600, `the chart is ${marks.chartWidth}px wide`);
  check(marks.bodyFont >= 20, `body type is ${marks.bodyFont}px`);
  check(marks.matchColours >= 2, 'the trial marks have one colour only');
  check(marks.skipped.includes('3줄'), `skipped line: ${marks.skipped}`);

  const shot = process.env.TRIVANE_SCREENSHOT_DIR;
  if (shot) {
    fs.mkdirSync(shot, { recursive: true });
    await tab.screenshot({ path: path.join(shot, 'report.png'), fullPage: true });
  }

  // Two players' sessions in a fourth-version log: an index links to a page per player, and a
  // player's page prints on A4 with that player's sessions only.
  const playersDir = fs.mkdtempSync(path.join(os.tmpdir(), 'trivane-report-players-'));
  const v4Header = `${header},session_id,app_version,platform,elapsed_ms,correct_pile,change_at_level_start,` +
    'card_mode,player,mode,plan_seed,schedule_version';
  const v4Rows = (rows, n, player) => rows.map((row) => {
    const f = row.split(',');
    const correctPile = random(4);
    f[11] = String(f[13] === '1' ? correctPile : (correctPile + 1 + random(3)) % 4);
    const uuid = `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
    return [...f, uuid, '1.0.0', 'linux', 1000 * Number(f[2]), correctPile,
      f[7] === '0' ? (f[4] === '1' ? '1' : '0') : '', 'words', player, 'training', 42 + n, 1].join(',');
  });
  const fewAnswers = session('2024-03-06T11:00:00', 1, 5);
  const byPlayer = { A7K2: [sessions[0], sessions[3]], B3M9: [sessions[1]], C5P8: [fewAnswers] };
  let n = 0;
  const v4Lines = [v4Header];
  for (const [player, list] of Object.entries(byPlayer)) {
    for (const rows of list) v4Lines.push(...v4Rows(rows, (n += 1), player));
  }
  fs.writeFileSync(path.join(playersDir, 'zemmik_69_trivane_v4_trials.csv'), `${v4Lines.join('\r\n')}\r\n`);
  fs.writeFileSync(path.join(playersDir, 'zemmik_69_trivane_sessions.csv'), sessionsCsv);
  execFileSync(reportProgram, [playersDir], { encoding: 'utf8' });
  await tab.goto(pathToFileURL(path.join(playersDir, 'zemmik_69_trivane_report.html')).href, { waitUntil: 'load' });
  const links = await tab.$$eval('table.players a', (as) => as.map((a) => a.textContent));
  check(JSON.stringify(links) === JSON.stringify(['A7K2', 'B3M9', 'C5P8']), `player links: ${links}`);
  if (shot) await tab.screenshot({ path: path.join(shot, 'report-index.png'), fullPage: true });
  await tab.click('text=A7K2');
  await tab.waitForLoadState('load');
  check(tab.url().endsWith('zemmik_69_trivane_report_A7K2.html'), `the link went to ${tab.url()}`);
  const playerMarks = await tab.$$eval('.session-chart .mark-completed, .session-chart .mark-stopped', (m) => m.length);
  check(playerMarks === 2, `A7K2's page charts ${playerMarks} sessions, expected 2`);
  const strip = await tab.$$eval('.trial-strip .mark-trial', (m) => m.length);
  check(strip === sessions[3].length, `A7K2's newest session shows ${strip} cards`);
  const screenEntries = await legendsApartInGrey(tab, 'on screen');
  check(screenEntries >= 2 + 3 + 3 + 4, `the player page's legends hold ${screenEntries} entries`);
  await tab.emulateMedia({ media: 'print' });
  await tab.setViewportSize({ width: 794, height: 1123 });
  const pdf = await tab.pdf({ format: 'A4' });
  check(pdf.length > 1000, 'the player page prints');
  await legendsApartInGrey(tab, 'printed');
  if (shot) {
    fs.writeFileSync(path.join(shot, 'report-player.pdf'), pdf);
    await tab.screenshot({ path: path.join(shot, 'report-player-print.png'), fullPage: true });
    await tab.evaluate(() => { document.documentElement.style.filter = 'grayscale(1)'; });
    await tab.screenshot({ path: path.join(shot, 'report-player-print-grey.png'), fullPage: true });
  }
  // A player of a few answers gets a short page on paper: two sheets at most, its glossary folded.
  await tab.emulateMedia({ media: 'screen' });
  await tab.goto(pathToFileURL(path.join(playersDir, 'zemmik_69_trivane_report_C5P8.html')).href, { waitUntil: 'load' });
  await tab.emulateMedia({ media: 'print' });
  const shortPdf = await tab.pdf({ format: 'A4' });
  const sheets = (shortPdf.toString('latin1').match(/\/Type\s*\/Page(?!s)/g) || []).length;
  check(sheets >= 1 && sheets <= 2, `the page of a player of 5 answers prints on ${sheets} A4 sheets, expected 2 at most`);
  if (shot) fs.writeFileSync(path.join(shot, 'report-player-few-answers.pdf'), shortPdf);
  fs.rmSync(playersDir, { recursive: true, force: true });
} finally {
  await browser.close();
}

fs.rmSync(dir, { recursive: true, force: true });
if (failures.length > 0) {
  for (const failure of failures) console.error(`FAIL: ${failure}`);
  process.exit(1);
}
console.log(`report page renders: ${sessions.length} sessions, ${latest.length} trials, ${expectedSwitches} rule changes`);
