// Measures the browser edition in the system's headless Chromium: the page's download, the
// time to its first frame, and per scene the time a frame takes to step and draw in the page
// (the busiest second: the mean of the 60 frames in a row that cost most, and the worst frame).
//   node web/test/measure.mjs [SCENE...]      (default: the home screen and a few busy scenes)
// FLORIMO_WEB_DIR is the built page (default build-web/game), FLORIMO_CHROMIUM the browser
// (default: chromium on PATH). Figures are milliseconds of this machine; compare them with
// build-release/frame_profile's for the desktop edition, taken right after.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { chromium } from 'playwright-core';

const root = path.resolve(process.env.FLORIMO_WEB_DIR || 'build-web/game');
const browserPath = process.env.FLORIMO_CHROMIUM || findOnPath('chromium');
const scenes = process.argv.slice(2).length
  ? process.argv.slice(2)
  : ['HelloWorld', 'Phase1_View1', 'Phase1_Seasons', 'Water_Cycle_View', 'Phase2_NatureView',
     'Phase3_Bubble_View'];
const SECONDS = 8;

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error(`no ${name} on PATH: set FLORIMO_CHROMIUM`);
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
  const file = path.join(root, name === '/' ? 'index.html' : name);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file)) {
    response.writeHead(404).end();
    return;
  }
  response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(response);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

// Playwright gives each launch a fresh profile of its own.
const browser = await chromium.launch({
  executablePath: browserPath,
  args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
         '--disable-component-update', '--disable-sync'],
});

for (const file of ['index.html', 'page.js', 'page.css', 'florimo.js', 'florimo.wasm', 'florimo.data']) {
  const size = fs.statSync(path.join(root, file)).size;
  console.log(`${file.padEnd(14)} ${(size / 1048576).toFixed(2).padStart(7)} MB`);
}

function busiest(times) {
  let best = 0;
  for (let i = 0; i + 60 <= times.length; ++i) {
    let sum = 0;
    for (let j = i; j < i + 60; ++j) sum += times[j];
    best = Math.max(best, sum / 60);
  }
  return best;
}

for (const scene of ['(launch)', ...scenes]) {
  const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
  const page = await context.newPage();
  const query = scene === '(launch)' ? `seconds=${SECONDS}` : `scene=${scene}&seconds=${SECONDS}`;
  const started = Date.now();
  await page.goto(`${base}index.html?seed=1&${query}`);
  await page.waitForFunction(() => window.florimo.state === 'ready', null, { timeout: 120000 });
  const loaded = Date.now() - started;
  const tapped = await page.evaluate(() => performance.now());
  await page.click('#start');
  await page.waitForFunction(() => window.florimo.state !== 'running', null, { timeout: 120000 });
  const figures = await page.evaluate(() => ({
    first: window.florimo.firstFrameAt, times: window.florimo.frameTimes,
    presents: window.florimo.presentTimes }));
  // The first second holds the scene's making: the steady frames come after it.
  const steady = figures.times.slice(60);
  const presents = figures.presents.slice(60);
  const line = scene === '(launch)'
    ? `loaded in ${loaded} ms, first frame ${(figures.first - tapped).toFixed(1)} ms after the tap; `
    : '';
  console.log(`${scene.padEnd(20)} ${line}busiest second ${busiest(steady).toFixed(3)} ms, ` +
              `worst ${Math.max(...steady).toFixed(3)} ms (handing to the canvas: busiest second ` +
              `${busiest(presents).toFixed(3)} ms), first frames ` +
              figures.times.slice(0, 3).map((t) => t.toFixed(1)).join(' ') + ' ms');
  await context.close();
}
await browser.close();
server.close();
