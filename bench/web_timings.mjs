// How quickly the single file is usable and how long Calculate takes to the drawn belt, in
// Debian's Chromium and Firefox on this machine:
//   node bench/web_timings.mjs [ROUNDS]      (the page made first: bash scripts/web.sh)
// Usable: from the start of the navigation to the moment the page marks itself ready (module
// compiled, first state and picture shown). Calculate: the click's whole handler (the module's
// belt, grid, picture and its drawing on the canvas), and to the next frame after it.

import { LaunchBrowser, singleFileUrl } from '../tests/web/harness.mjs';

const rounds = Number(process.argv[2] ?? 10);

// Installed before the page's own script: the time the page says it is ready.
function WatchReady() {
  // The document, which is there before its root element.
  new MutationObserver((changes, observer) => {
    if (document.documentElement?.dataset.calculator === 'ready') {
      globalThis.rsqReadyAt = performance.now();
      observer.disconnect();
    }
  }).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-calculator'] });
}

async function TimeCalculate(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const button = document.getElementById('calculate');
    const started = performance.now();
    button.click();
    const handled = performance.now();
    requestAnimationFrame(() => resolve([handled - started, performance.now() - started]));
  }));
}

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const format = (values) => `median ${Median(values).toFixed(1)} ms, `
  + `range ${Math.min(...values).toFixed(1)}-${Math.max(...values).toFixed(1)} ms`;

async function Measure(launched, ratio) {
  const usable = [];
  const handler = [];
  const toFrame = [];
  for (let round = 0; round < rounds; ++round) {
    const page = await launched.browser.newPage();
    await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: ratio });
    await page.evaluateOnNewDocument(WatchReady);
    await page.goto(singleFileUrl);
    await page.waitForFunction(() => globalThis.rsqReadyAt !== undefined);
    usable.push(await page.evaluate(() => globalThis.rsqReadyAt));
    // The worked example typed and taken over, then Calculate alone, a few times.
    await page.type('#rsquare', '0.9');
    await page.type('#count', '10');
    await page.focus('#calculate');
    for (let i = 0; i < 5; ++i) {
      const [handled, framed] = await TimeCalculate(page);
      handler.push(handled);
      toFrame.push(framed);
    }
    await page.close();
  }
  return { usable, handler, toFrame };
}

// At a device ratio of 1, and of 2 as on most laptops' screens.
for (const kind of ['chromium', 'firefox']) {
  const launched = await LaunchBrowser(kind);
  try {
    for (const ratio of [1, 2]) {
      const { usable, handler, toFrame } = await Measure(launched, ratio);
      const name = `${kind} at a device ratio of ${ratio}`;
      console.log(`${name}: open to usable ${format(usable)} (${usable.length} opens)`);
      console.log(`${name}: Calculate's handler ${format(handler)}; to the next frame `
        + `${format(toFrame)} (${handler.length} clicks)`);
    }
  } finally {
    await launched.close();
  }
}
