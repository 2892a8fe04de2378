// The page around the browser edition: loads the program and its kit with a progress bar,
// waits for a tap (browsers let a page sound only after a gesture), runs the game letterboxed
// in the window, keeps the stored settings in local storage and gives the back key to the
// browser's back button.
//
// The address may ask for what the desktop program's options do (every other parameter is
// ignored): scene=NAME, seed=N, seconds=S, fps=N, fixed-step, global=NAME=VALUE (repeatable),
// monkey=N, script=URL (a script of this site), trace, screenshot. The trace and the
// screenshot are files of the page's memory; tests read them through window.florimo.
'use strict';

(function () {
  const DESIGN_WIDTH = 1024;
  const DESIGN_HEIGHT = 768;
  const STORE_KEY = 'florimo/store.txt';
  const TRACE_FILE = '/trace.txt';
  const SCREENSHOT_FILE = '/screenshot.png';
  const SCRIPT_FILE = '/script.txt';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const progressBar = document.getElementById('progress');
  const statusLine = document.getElementById('status');
  const startButton = document.getElementById('start');

  // What tests and developers reach from outside.
  const page = {
    state: 'loading', // loading, ready, running, finished, failed
    exitStatus: null,
    loaded: 0,
    total: 0,
    start: startGame,
    readFile: readProgramFile,
    trace: () => readProgramFile(TRACE_FILE),
    screenshot: () => readProgramFile(SCREENSHOT_FILE, 'binary'),
    storedText: () => readStorage(),
    // When the first frame was shown (milliseconds since the page began to load), and how long
    // each of the last frames took in all and to hand its picture to the canvas.
    firstFrameAt: null,
    frameTimes: [],
    presentTimes: [],
  };
  const KEPT_FRAME_TIMES = 600;
  window.florimo = page;

  function readStorage() {
    try {
      return window.localStorage.getItem(STORE_KEY);
    } catch (e) {
      return null; // storage turned off: the settings live as long as the page
    }
  }

  function writeStorage(text) {
    try {
      window.localStorage.setItem(STORE_KEY, text);
    } catch (e) {
      console.warn('florimo: the settings cannot be kept in this browser: ' + e.message);
    }
  }

  function fitCanvas() {
    const scale = Math.min(window.innerWidth / DESIGN_WIDTH, window.innerHeight / DESIGN_HEIGHT);
    canvas.style.width = Math.floor(DESIGN_WIDTH * scale) + 'px';
    canvas.style.height = Math.floor(DESIGN_HEIGHT * scale) + 'px';
  }

  // The options the address asks for, as the program's command line.
  function programArguments(params) {
    const args = [];
    const whole = /^[0-9]{1,18}$/;
    const real = /^[0-9]{1,9}(\.[0-9]{1,9})?$/;
    const checks = [
      ['scene', /^[A-Za-z0-9_]{1,64}$/],
      ['seed', whole],
      ['seconds', real],
      ['fps', whole],
      ['monkey', whole],
    ];
    for (const [name, shape] of checks) {
      const value = params.get(name);
      if (value !== null && shape.test(value)) args.push('--' + name, value);
    }
    for (const value of params.getAll('global')) {
      if (/^[A-Za-z0-9_]{1,64}=[^\u0000-\u001f]{0,256}$/.test(value)) args.push('--global', value);
    }
    if (params.has('fixed-step')) args.push('--fixed-step');
    if (params.has('trace')) args.push('--trace', TRACE_FILE);
    if (params.has('screenshot')) args.push('--screenshot', SCREENSHOT_FILE);
    if (params.has('script')) args.push('--script', SCRIPT_FILE);
    return args;
  }

  // A script the address names, fetched from this site only.
  async function fetchScript(params) {
    const name = params.get('script');
    if (name === null) return null;
    const url = new URL(name, window.location.href);
    if (url.origin !== window.location.origin) throw new Error('the script must come from this site');
    const response = await fetch(url);
    if (!response.ok) throw new Error('cannot fetch the script ' + url.pathname + ': ' + response.status);
    return response.text();
  }

  function readProgramFile(path, encoding) {
    if (!window.Module || !Module.FS) return null;
    if (Module._florimo_flush_files) Module._florimo_flush_files();
    try {
      const bytes = Module.FS.readFile(path);
      if (encoding === 'binary') {
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
          text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return window.btoa(text);
      }
      return new TextDecoder().decode(bytes);
    } catch (e) {
      return null;
    }
  }

  function showProgress(text) {
    // The loader says "Downloading data... (LOADED/TOTAL)" while the kit comes in.
    const m = /\((\d+)\/(\d+)\)/.exec(text || '');
    if (m) {
      page.loaded = Number(m[1]);
      page.total = Number(m[2]);
      progressBar.style.width = (page.total ? (100 * page.loaded) / page.total : 0) + '%';
      statusLine.textContent = 'Loading ' + Math.round(page.loaded / 1048576) + ' of ' +
        Math.round(page.total / 1048576) + ' MB';
    } else if (text) {
      statusLine.textContent = text;
    }
  }

  function fail(message) {
    page.state = 'failed';
    loading.hidden = false;
    startButton.hidden = true;
    statusLine.textContent = message;
    console.error('florimo: ' + message);
  }

  let args = [];

  function startGame() {
    if (page.state !== 'ready') return;
    page.state = 'running';
    startButton.hidden = true;
    canvas.focus();
    // The browser's back button is the game's back key: one extra history entry stands in
    // front of the page, and each step back is put back again.
    window.history.pushState({ florimo: true }, '');
    window.addEventListener('popstate', () => {
      if (page.state !== 'running') return;
      Module._florimo_back_key();
      window.history.pushState({ florimo: true }, '');
    });
    Module.callMain(args);
  }

  // A hidden or closed page writes what it still holds at once: the game is not stepped
  // again until it is shown.
  function keepSettingsNow() {
    if (page.state === 'running' && Module._florimo_flush_store) Module._florimo_flush_store();
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') keepSettingsNow();
  });
  window.addEventListener('pagehide', keepSettingsNow);

  window.addEventListener('resize', fitCanvas);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
  startButton.addEventListener('click', startGame);
  fitCanvas();

  async function load() {
    const params = new URLSearchParams(window.location.search);
    args = programArguments(params);
    let script = null;
    try {
      script = await fetchScript(params);
    } catch (e) {
      fail(e.message);
      return;
    }
    window.Module = {
      canvas: canvas,
      // The game's log is its own diagnostics, not the page's errors.
      print: (text) => console.log(text),
      printErr: (text) => console.log(text),
      setStatus: showProgress,
      preRun: [
        () => {
          Module.FS.mkdir('/data');
          const kept = readStorage();
          if (kept !== null) Module.FS.writeFile('/data/store.txt', kept);
          if (script !== null) Module.FS.writeFile(SCRIPT_FILE, script);
        },
      ],
      onRuntimeInitialized: () => {
        page.state = 'ready';
        loading.hidden = true;
        startButton.hidden = false;
      },
      keepStore: writeStorage,
      onFrameShown: (milliseconds, presentMilliseconds) => {
        if (page.firstFrameAt === null) page.firstFrameAt = performance.now();
        page.frameTimes.push(milliseconds);
        page.presentTimes.push(presentMilliseconds);
        if (page.frameTimes.length > KEPT_FRAME_TIMES) page.frameTimes.shift();
        if (page.presentTimes.length > KEPT_FRAME_TIMES) page.presentTimes.shift();
      },
      onProgramExit: (status) => {
        page.exitStatus = status;
        page.state = 'finished';
      },
      onAbort: (what) => fail('the game stopped: ' + what),
    };
    const program = document.createElement('script');
    program.src = 'florimo.js';
    program.onerror = () => fail('cannot load florimo.js');
    document.body.appendChild(program);
  }

  load();
})();
