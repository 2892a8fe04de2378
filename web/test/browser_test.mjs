// The browser edition, end to end: the built page in the system's headless Chromium, served by a
// small static server of this process, each run held against the desktop program's headless run
// of the same options (the page's fixed-step runs are frame for frame a headless run, so their
// traces are the same bytes and their last pictures the same pixels).
//
//   node web/test/browser_test.mjs        (from the repository's root, after `npm install` here)
//
// Where things are (each has a default relative to the repository's root):
//   FLORIMO_WEB_DIR   the built page: index.html, page.js, florimo.js/.wasm/.data (build-web/game)
//   FLORIMO_DESKTOP   the desktop program (build/florimo)
//   FLORIMO_CHROMIUM  Chromium (else `chromium` or `chromium-browser` found on PATH)
// FLORIMO_WEB_WHOLE_LESSON=1 plays the whole garden lesson instead of its first 12.5 s (two
// minutes more), held against its kept trace.
//
// Cases: the launch (splash and home screen pictures and traces), a tap on the play button, a
// kept garden lesson script, the stored settings across a reload and a close, and the back key
// (Escape and the browser's back button). Every case has its own browser and profile in a fresh
// folder, and fails on any console error or uncaught error of the page. The whole run takes about
// a minute (the page plays at the frame rate); the exit status is non-zero on any failure.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

import { chromium } from 'playwright-core';

const run = promisify(execFile);
const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const WEB_DIR = path.resolve(ROOT, process.env.FLORIMO_WEB_DIR || 'build-web/game');
const DESKTOP = path.resolve(ROOT, process.env.FLORIMO_DESKTOP || 'build/florimo');
const KEPT_SCRIPTS = path.join(ROOT, 'tests/desktop/scripts');
const KEPT_TRACES = path.join(ROOT, 'tests/desktop/golden');

// From the home screen to the level screen (the home screen takes touches after 2.5 s).
const PLAY_SCRIPT = 'wait 4\ntap 556 220\nwait 3\nexpect-scene LevelScreen\n';
// The home screen's play button in the page, the canvas drawn 1:1 at the window's top left
// (design points have their origin at the bottom left).
const PLAY_BUTTON = { x: 556, y: 768 - 220 };
// How much of the garden lesson the page plays: its first narration and drags. The whole lesson
// is 100 s of game time, played in the page at the frame rate; FLORIMO_WEB_WHOLE_LESSON=1 asks
// for all of it, held against the kept trace.
const GARDEN_SECONDS = 12.5;
const WHOLE_LESSON = Boolean(process.env.FLORIMO_WEB_WHOLE_LESSON);

// Nothing but the page: no GPU, no network of the browser's own, no first-run chores.
const CHROMIUM_ARGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

function findChromium() {
  if (process.env.FLORIMO_CHROMIUM) return process.env.FLORIMO_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium: set FLORIMO_CHROMIUM or put chromium on PATH');
}

// A fresh folder of this process, removed by the caller.
function freshFolder() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'florimo-web-'));
}

// ---------------------------------------------------------------------------------------------
// The static server: the page's folder at /, the kept scripts at /scripts/, and the test's own
// generated files at /extra/. Nothing outside those folders is served.

const MIME = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
  '.script': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

// The file under `root` the request path names, or null when it names none or leaves the folder.
function fileUnder(root, requestPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(requestPath);
  } catch {
    return null;
  }
  if (decoded.includes('\0')) return null;
  const wanted = path.resolve(root, '.' + path.posix.normalize('/' + decoded));
  try {
    const real = fs.realpathSync(wanted);
    const realRoot = fs.realpathSync(root);
    if (real !== realRoot && !real.startsWith(realRoot + path.sep)) return null;
    return fs.statSync(real).isFile() ? real : null;
  } catch {
    return null;
  }
}

function startServer(mounts) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://localhost');
    let file = null;
    if (req.method === 'GET' || req.method === 'HEAD') {
      for (const [prefix, root] of mounts) {
        if (root && url.pathname.startsWith(prefix)) {
          file = fileUnder(root, url.pathname.slice(prefix.length - 1));
          break;
        }
      }
    }
    if (file === null) {
      res.writeHead(404, { 'Content-Type': 'text/plain' });
      res.end('not found');
      return;
    }
    res.writeHead(200, {
      'Content-Type': MIME[path.extname(file)] || 'application/octet-stream',
      'Content-Length': fs.statSync(file).size,
      'Cache-Control': 'no-store',
    });
    if (req.method === 'HEAD') res.end();
    else fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

// ---------------------------------------------------------------------------------------------
// The desktop program's headless run.

async function desktopRun(folder, options) {
  const trace = path.join(folder, 'trace.txt');
  const screenshot = path.join(folder, 'screenshot.png');
  const args = ['--headless', '--seed', '1', '--data', path.join(folder, 'data'), '--trace', trace];
  args.push('--screenshot', screenshot, ...options);
  let status = 0;
  let err = '';
  try {
    await run(DESKTOP, args, { maxBuffer: 64 << 20 });
  } catch (e) {
    status = e.code;
    err = e.stderr;
  }
  return {
    status,
    err,
    trace: fs.readFileSync(trace, 'utf8'),
    screenshot: fs.existsSync(screenshot) ? fs.readFileSync(screenshot) : null,
    store: path.join(folder, 'data', 'store.txt'),
  };
}

// ---------------------------------------------------------------------------------------------
// The page.

let server;
let base;
let extra; // the folder served at /extra/
let chromiumPath;

// Opens the page with `query`, waits for the kit to load and taps to start.
async function startPage(page, query) {
  await page.goto(`${base}/index.html?${query}`);
  await page.waitForFunction(() => window.florimo && window.florimo.state !== 'loading', null, {
    timeout: 60000,
  });
  const loaded = await page.evaluate(() => {
    const { state, loaded, total } = window.florimo;
    return { state, loaded, total };
  });
  assert.equal(loaded.state, 'ready');
  assert.ok(loaded.total > 0, 'the loading progress names the kit size');
  assert.equal(loaded.loaded, loaded.total, 'the loading progress reaches the total');
  const start = page.locator('#start');
  await start.waitFor({ state: 'visible' });
  await start.click();
  assert.equal(await page.evaluate(() => window.florimo.state), 'running');
}

// Waits for the program to end; the page's trace and status.
async function finished(page, seconds) {
  await page.waitForFunction(() => ['finished', 'failed'].includes(window.florimo.state), null, {
    timeout: (seconds + 30) * 1000,
    polling: 100,
  });
  return page.evaluate(() => ({
    state: window.florimo.state,
    exitStatus: window.florimo.exitStatus,
    trace: window.florimo.trace(),
  }));
}

// Waits until the page's trace holds `line` at least `times` times; the trace.
async function traceHolds(page, line, times = 1, timeout = 20000) {
  await page.waitForFunction(
    ([want, n]) => {
      const trace = window.florimo.trace() || '';
      return trace.split('\n').filter((l) => l.endsWith(want)).length >= n;
    },
    [line, times],
    { timeout, polling: 50 },
  );
  return page.evaluate(() => window.florimo.trace());
}

// The two PNGs compared in the page: decoded without colour management, channel by channel.
async function pixelDifference(page, pngA, pngB) {
  return page.evaluate(
    async ([a, b]) => {
      async function decode(base64) {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }), {
          premultiplyAlpha: 'none',
          colorSpaceConversion: 'none',
        });
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height);
      }
      const [x, y] = await Promise.all([decode(a), decode(b)]);
      const result = { size: [x.width, x.height, y.width, y.height], max: 0, count: 0 };
      if (x.width !== y.width || x.height !== y.height) return result;
      for (let i = 0; i < x.data.length; ++i) {
        const d = Math.abs(x.data[i] - y.data[i]);
        if (d > 0) {
          result.count += 1;
          result.max = Math.max(result.max, d);
        }
      }
      return result;
    },
    [pngA.toString('base64'), pngB.toString('base64')],
  );
}

async function assertSamePixels(page, got, want, what) {
  const diff = await pixelDifference(page, got, want);
  assert.deepEqual(diff.size.slice(0, 2), diff.size.slice(2), `${what}: the sizes differ`);
  assert.equal(diff.max, 0, `${what}: ${diff.count} channels differ, by up to ${diff.max}`);
}

function linesOf(text) {
  return text.split('\n').filter((line) => line !== '');
}

// ---------------------------------------------------------------------------------------------

before(async () => {
  for (const [what, file] of [
    ['the page', path.join(WEB_DIR, 'index.html')],
    ['the desktop program', DESKTOP],
  ]) {
    assert.ok(fs.existsSync(file), `${what} is missing: ${file} (build it, or set the variable)`);
  }
  extra = freshFolder();
  fs.writeFileSync(path.join(extra, 'play.script'), PLAY_SCRIPT);
  server = await startServer([
    ['/scripts/', KEPT_SCRIPTS],
    ['/extra/', extra],
    ['/', WEB_DIR],
  ]);
  base = `http://127.0.0.1:${server.address().port}`;
  chromiumPath = findChromium();
});

after(async () => {
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
  if (extra) fs.rmSync(extra, { recursive: true, force: true });
});

// A case with its own browser, profile and folder, its window 1024 x 768 (the canvas drawn 1:1).
// The body opens its pages with `open()`; any console error or uncaught error in one fails it.
function pageCase(name, body) {
  test(name, async () => {
    const folder = freshFolder();
    const errors = [];
    let context;
    let failure = null;
    try {
      context = await chromium.launchPersistentContext(path.join(folder, 'profile'), {
        executablePath: chromiumPath,
        headless: true,
        viewport: { width: 1024, height: 768 },
        args: CHROMIUM_ARGS,
      });
      const open = async () => {
        const page = await context.newPage();
        page.on('console', (m) => {
          if (m.type() === 'error') errors.push('console: ' + m.text());
        });
        page.on('pageerror', (e) => errors.push('page: ' + (e.stack || e.message)));
        return page;
      };
      await body({ open, folder });
    } catch (e) {
      failure = e;
    } finally {
      await context?.close();
      fs.rmSync(folder, { recursive: true, force: true });
    }
    if (errors.length > 0) {
      const then = failure ? `\nthen: ${failure.message}` : '';
      assert.fail(`the page reported errors:\n${errors.join('\n')}${then}`);
    }
    if (failure) throw failure;
  });
}

// The scene lines of a trace, without their times.
function scenes(trace) {
  return linesOf(trace)
    .filter((line) => / scene /.test(line))
    .map((line) => line.replace(/^[0-9.]+ scene /, ''));
}

function count(text, what) {
  return text.split(what).length - 1;
}

// Taps the home screen's play button until the tap is taken (the home screen ignores touches
// for its first seconds), then waits for the level screen.
async function tapPlay(page) {
  const before = await page.evaluate(() => window.florimo.trace());
  const pressed = (trace) => count(trace, 'effect play "Other button.mp3"');
  for (let i = 0; i < 20; ++i) {
    await page.mouse.click(PLAY_BUTTON.x, PLAY_BUTTON.y);
    await page.waitForTimeout(400);
    const trace = await page.evaluate(() => window.florimo.trace());
    if (pressed(trace) > pressed(before)) break;
  }
  const levels = count(before, 'scene replace LevelScreen');
  return traceHolds(page, 'scene replace LevelScreen', levels + 1);
}

// The server's answer to `requestPath`, sent as written (no client-side normalising).
function fetchRaw(requestPath) {
  return new Promise((resolve, reject) => {
    const port = server.address().port;
    const req = http.get({ host: '127.0.0.1', port, path: requestPath }, (res) => {
      res.resume();
      res.on('end', () => resolve({ status: res.statusCode, type: res.headers['content-type'] }));
    });
    req.on('error', reject);
  });
}

describe('the browser edition', () => {
  test('the test server serves its folders only, the program as wasm', async () => {
    const cases = [
      ['/florimo.wasm', 200, 'application/wasm'],
      ['/index.html', 200, 'text/html; charset=utf-8'],
      ['/scripts/garden_lily.script', 200, 'text/plain; charset=utf-8'],
      ['/extra/play.script', 200, 'text/plain; charset=utf-8'],
      ['/../../etc/passwd', 404],
      ['/%2e%2e/%2e%2e/etc/passwd', 404],
      ['/..%2f..%2f..%2fetc%2fpasswd', 404],
      ['/scripts/..%2fgolden%2fgarden_lily.trace', 404],
      ['/index.html%00.png', 404],
      ['/no-such-file.js', 404],
    ];
    for (const [requestPath, status, type] of cases) {
      const got = await fetchRaw(requestPath);
      assert.equal(got.status, status, requestPath);
      if (type) assert.equal(got.type, type, requestPath);
    }
  });

  for (const [seconds, what] of [
    [1, 'the splash'],
    [4, 'the home screen'],
  ]) {
    const name = `shows ${what} after ${seconds} s as the desktop program does`;
    pageCase(name, async ({ open, folder }) => {
      const desktop = await desktopRun(folder, ['--seconds', String(seconds)]);
      assert.equal(desktop.status, 0, desktop.err);
      const page = await open();
      await startPage(page, `seed=1&fixed-step&seconds=${seconds}&trace&screenshot`);
      const result = await finished(page, seconds);
      assert.equal(result.state, 'finished');
      assert.equal(result.exitStatus, 0);
      assert.equal(result.trace, desktop.trace);
      const own = Buffer.from(await page.evaluate(() => window.florimo.screenshot()), 'base64');
      await assertSamePixels(page, own, desktop.screenshot, "the program's own screenshot");
      const shown = await page.locator('#canvas').screenshot();
      await assertSamePixels(page, shown, desktop.screenshot, 'the canvas as the browser shows it');
    });
  }

  pageCase('a tap on the play button reaches the level screen', async ({ open, folder }) => {
    fs.writeFileSync(path.join(folder, 'play.script'), PLAY_SCRIPT);
    const desktop = await desktopRun(folder, ['--script', path.join(folder, 'play.script')]);
    assert.equal(desktop.status, 0, desktop.err);
    const page = await open();
    await startPage(page, 'seed=1&fixed-step&script=extra/play.script&trace');
    const result = await finished(page, 7);
    assert.equal(result.exitStatus, 0);
    assert.ok(linesOf(result.trace).includes('5.000 scene replace LevelScreen'));
    assert.equal(result.trace, desktop.trace);
  });

  pageCase("a kept garden lesson plays as the desktop program's", async ({ open, folder }) => {
    const seconds = WHOLE_LESSON ? [] : ['--seconds', String(GARDEN_SECONDS)];
    const script = path.join(KEPT_SCRIPTS, 'garden_lily.script');
    const options = ['--scene', 'Phase1_View1', ...seconds, '--script', script];
    const desktop = await desktopRun(folder, options);
    assert.equal(desktop.status, 0, desktop.err);
    const kept = fs.readFileSync(path.join(KEPT_TRACES, 'garden_lily.trace'), 'utf8');
    if (WHOLE_LESSON) assert.equal(desktop.trace, kept);
    else assert.ok(kept.startsWith(desktop.trace), 'the desktop run begins as the kept trace');
    const page = await open();
    const stop = WHOLE_LESSON ? '' : `&seconds=${GARDEN_SECONDS}`;
    const query = `scene=Phase1_View1&seed=1&fixed-step${stop}&script=scripts/garden_lily.script`;
    await startPage(page, `${query}&trace`);
    const result = await finished(page, WHOLE_LESSON ? 120 : GARDEN_SECONDS);
    assert.equal(result.exitStatus, 0);
    assert.ok(count(result.trace, ' effect play ') >= 3, 'the lesson has begun');
    assert.equal(result.trace, desktop.trace);
  });

  pageCase('a reload keeps the stored settings', async ({ open, folder }) => {
    const first = await desktopRun(folder, ['--seconds', '1']);
    const firstStore = fs.readFileSync(first.store, 'utf8');
    const second = await desktopRun(folder, ['--seconds', '1']);
    assert.deepEqual([first.status, second.status], [0, 0], first.err + second.err);
    const secondStore = fs.readFileSync(second.store, 'utf8');
    // A launch reads what an earlier one kept: a later launch sets the spine flag first.
    const later = 'store set "SpineDataFlag_" false';
    assert.ok(!first.trace.includes(later) && second.trace.includes(later));
    assert.match(firstStore, /^IsAppOpenFirsTime_Spine=false$/m);

    const page = await open();
    await startPage(page, 'seed=1&fixed-step&seconds=1&trace');
    const one = await finished(page, 1);
    assert.equal(one.trace, first.trace);
    assert.equal(await page.evaluate(() => window.florimo.storedText()), firstStore);

    await page.reload();
    await startPage(page, 'seed=1&fixed-step&seconds=1&trace');
    const two = await finished(page, 1);
    assert.equal(two.trace, second.trace);
    assert.equal(await page.evaluate(() => window.florimo.storedText()), secondStore);
  });

  pageCase('a page closed while the game runs keeps what it stored', async ({ open, folder }) => {
    const desktop = await desktopRun(folder, ['--seconds', '1']);
    const page = await open();
    await startPage(page, 'seed=1&trace');
    await traceHolds(page, 'scene run SplashScreen');
    await page.close();
    const again = await open();
    await again.goto(`${base}/index.html`);
    const kept = await again.evaluate(() => window.florimo.storedText());
    assert.equal(kept, fs.readFileSync(desktop.store, 'utf8'));
  });

  pageCase('the back key leaves the level screen: Escape and the back button', async ({ open }) => {
    const page = await open();
    await startPage(page, 'seed=1&fixed-step&trace');
    const address = page.url();
    await traceHolds(page, 'scene replace HelloWorld');
    const there = ['replace LevelScreen', 'replace HelloWorld'];
    for (const [i, back] of [
      [1, () => page.keyboard.press('Escape')],
      [2, () => page.goBack()],
    ]) {
      await tapPlay(page);
      // The level screen takes the back key once it has settled.
      await traceHolds(page, 'host AppActivity.showMore', 2 * i);
      await back();
      const trace = await traceHolds(page, 'scene replace HelloWorld', 1 + i);
      const want = ['run SplashScreen', 'replace HelloWorld', ...Array(i).fill(there).flat()];
      assert.deepEqual(scenes(trace), want);
    }
    assert.equal(page.url(), address, 'the back button stays on the page');
    assert.equal(await page.evaluate(() => window.florimo.state), 'running');
  });
});
