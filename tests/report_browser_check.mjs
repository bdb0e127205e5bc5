// Opens the page that trivane-report writes in headless Chromium and checks that it renders
// with one mark per session and per trial. Usage: node report_browser_check.mjs TRIVANE_REPORT
// Exits 77 (skipped) when playwright-core or Chromium is not installed.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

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
    };
  });
  const expect = (name, got, want) => check(got === want, `${name}: ${got}, expected ${want}`);
  expect('accuracy marks', marks.accuracy.all, sessions.length);
  expect('accuracy marks shown', marks.accuracy.shown, sessions.length);
  expect('perseverative marks', marks.perseverative.all, sessions.length);
  expect('perseverative marks shown', marks.perseverative.shown, sessions.length);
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
} finally {
  await browser.close();
}

fs.rmSync(dir, { recursive: true, force: true });
if (failures.length > 0) {
  for (const failure of failures) console.error(`FAIL: ${failure}`);
  process.exit(1);
}
console.log(`report page renders: ${sessions.length} sessions, ${latest.length} trials, ${expectedSwitches} rule changes`);
