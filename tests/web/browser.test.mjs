// The page in Chromium and Firefox, as the static site from a local server and as the single file
// from file://. One browser at a time.

import assert from 'node:assert/strict';
import { readdir, readFile, rm, mkdir } from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  ActiveId, Calculate, CloseMessage, GridTexts, kPlaceholders, kWorkedExample, LaunchBrowser,
  MessageText, OpenCalculator, PressWithControl, projectRoot, ReadAxeSource, ServeSite, siteDir,
  singleFileUrl, TypeInto,
} from './harness.mjs';
import { decodePng, differingPixels, readPng } from './png.mjs';

// The desktop's pictures, which the release step's graph tests leave.
const kDesktopPictures = path.join(projectRoot, 'build/release/tests/graph/pictures');

// RSQ_WEB_BROWSERS=chromium runs one of them.
const kBrowsers = (process.env.RSQ_WEB_BROWSERS ?? 'chromium,firefox').split(',');
const kRefusal = 'R-square should be less than 0.999';
const kDataMissing = 'Data missing. Please complete';

function CanvasPixel(page, x, y) {
  return page.$eval('#graph', (canvas, x, y) => {
    const ratio = canvas.width / 385;
    const data = canvas.getContext('2d').getImageData(Math.round(x * ratio), Math.round(y * ratio), 1, 1).data;
    return [data[0], data[1], data[2]];
  }, x, y);
}

// The clipboard's text once it holds something other than what the test put there.
async function ClipboardTextAfter(page, copy) {
  await page.evaluate(() => navigator.clipboard.writeText('(before)'));
  await copy();
  await page.waitForFunction(async () => (await navigator.clipboard.readText()) !== '(before)');
  return page.evaluate(() => navigator.clipboard.readText());
}

// Every file of the folder once the downloads have ended in it.
async function DownloadedFiles(folder, names) {
  const deadline = Date.now() + 30000;
  for (;;) {
    if (Date.now() > deadline) throw new Error(`no ${names.join(', ')} in ${folder}: ${await readdir(folder)}`);
    const present = await readdir(folder);
    const busy = present.some((name) => /\.(crdownload|part)$/.test(name));
    if (!busy && names.every((name) => present.includes(name))) return present.sort();
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

async function RunAxe(page, axeSource) {
  if (!(await page.evaluate(() => typeof window.axe === 'object'))) {
    await page.addScriptTag({ content: axeSource });
  }
  return page.evaluate(async () => {
    const result = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
    });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  });
}

// `current` gives the started browser and the page's address once the suite's `before` has run.
function PageTests(kind, current) {
  const open = () => OpenCalculator(current().launched, current().url);

  it('starts empty, and the worked example fills the grid and draws the belt', async () => {
    const page = await open();
    assert.deepEqual(await page.$$eval('#rsquare, #count', (fields) => fields.map((f) => f.value)), ['', '']);
    assert.deepEqual(await GridTexts(page), kPlaceholders);
    const emptyPlot = await CanvasPixel(page, 30, 300);
    await Calculate(page, '0.9', '10');
    assert.deepEqual(await GridTexts(page), kWorkedExample);
    // The desktop's picture: the dark-blue plot area, the first lower and upper limits.
    assert.deepEqual(await CanvasPixel(page, 30, 300), [0, 0, 139]);
    assert.deepEqual(await CanvasPixel(page, 50, 117), [255, 0, 255]);
    assert.deepEqual(await CanvasPixel(page, 50, 73), [255, 255, 0]);
    assert.notDeepEqual(emptyPlot, [0, 0, 139]);
    const size = await page.$eval('#graph', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]);
    const ratio = await page.evaluate(() => window.devicePixelRatio);
    assert.deepEqual(size, [Math.round(385 * ratio), Math.round(353 * ratio), 385, 353]);
    const details = await page.$eval('#graph-details', (d) => d.textContent);
    for (const limit of ['0.839', '0.939', '0.269', '0.991']) assert.ok(details.includes(limit), details);
    assert.ok((await page.$eval('#graph', (c) => c.getAttribute('aria-label'))).length > 0);
    // An edit resets the results.
    await TypeInto(page, 'count', '1');
    assert.deepEqual(await GridTexts(page), kPlaceholders);
    await page.close();
  });

  it('draws the picture again at a new device ratio', async () => {
    const page = await open();
    await Calculate(page, '0.9', '10');
    await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: 2 });
    await page.waitForFunction(() => document.getElementById('graph').width === 770);
    assert.deepEqual(await page.$eval('#graph', (c) => [c.width, c.height, c.clientWidth, c.clientHeight]), [770, 706, 385, 353]);
    assert.deepEqual(await CanvasPixel(page, 30, 300), [0, 0, 139]);
    await page.close();
  });

  it('refuses a value with a message, empties its field and leaves the focus where the user moved', async () => {
    const page = await open();
    await TypeInto(page, 'count', '10');
    for (const how of ['Enter', 'Escape', 'OK']) {
      await TypeInto(page, 'rsquare', '0.9995');
      await page.click('#count');
      assert.equal(await MessageText(page), kRefusal, how);
      await CloseMessage(page, how);
      assert.equal(await page.$eval('#rsquare', (f) => f.value), '', how);
      assert.equal(await ActiveId(page), 'count', how);
    }
    await page.close();
  });

  it('shows the conversion error of a text that is no number, and Data missing on an empty field', async () => {
    const cases = [
      { rsquare: 'abc', count: '', leave: 'Tab', message: "'\u2068abc\u2069' is not a valid floating point value." },
      { rsquare: '0.5', count: '', leave: 'calculate', message: kDataMissing },
      { rsquare: '', count: '10', leave: 'calculate', message: kDataMissing },
    ];
    for (const c of cases) {
      const page = await open();
      if (c.rsquare) await TypeInto(page, 'rsquare', c.rsquare);
      if (c.count) await TypeInto(page, 'count', c.count);
      if (c.leave === 'Tab') await page.keyboard.press('Tab');
      else await page.click('#calculate');
      assert.equal(await MessageText(page), c.message);
      await CloseMessage(page);
      assert.deepEqual(await GridTexts(page), kPlaceholders);
      await page.close();
    }
  });

  it('does not press Calculate with the click whose exit raised a message', async () => {
    const page = await open();
    // Each gives the message it raised, closed.
    const clicks = {
      'a click': async () => {
        await page.click('#calculate');
        const text = await MessageText(page);
        await CloseMessage(page);
        return text;
      },
      'a press held while the box is closed': async () => {
        const box = await (await page.$('#calculate')).boundingBox();
        await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        await page.mouse.down();
        const text = await MessageText(page);
        await CloseMessage(page);
        await page.mouse.up();
        return text;
      },
    };
    for (const [name, click] of Object.entries(clicks)) {
      await TypeInto(page, 'count', '10');
      await TypeInto(page, 'rsquare', '0.9995');
      assert.equal(await click(), kRefusal, name);
      // A Calculate pressed behind the box would have raised its own message or filled the grid.
      assert.equal(await page.$eval('#message', (d) => d.open), false, name);
      assert.equal(await page.$eval('#rsquare', (f) => f.value), '', name);
      assert.deepEqual(await GridTexts(page), kPlaceholders, name);
      assert.equal(await ActiveId(page), 'calculate', name);
      await page.$eval('#count', (f) => { f.value = ''; });
    }
    await page.close();
  });

  it('takes no field over when the page loses the focus with its tab, only when the user leaves the field', async () => {
    const page = await open();
    await TypeInto(page, 'rsquare', 'abc');
    const other = await current().launched.browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => !document.hasFocus());
    await page.bringToFront();
    await page.waitForFunction(() => document.hasFocus() && document.activeElement.id === 'rsquare');
    await other.close();
    assert.deepEqual(await page.evaluate(() => [document.getElementById('message').open, 'message' in document.documentElement.dataset]), [false, false]);
    await page.keyboard.press('Tab');
    assert.equal(await MessageText(page), "'\u2068abc\u2069' is not a valid floating point value.");
    await CloseMessage(page);
    assert.equal(await ActiveId(page), 'count');
    assert.equal(await page.$eval('#rsquare', (f) => f.value), '');
    await page.close();
  });

  it('copies the selected results for a spreadsheet', async () => {
    const page = await open();
    await Calculate(page, '0.9', '10');
    const cases = [
      { name: 'click, shift-click', expected: '0.839\t0.939\n0.778\t0.957\n0.693\t0.970\n',
        select: async () => { await page.click('#cell-1-1'); await ShiftClick(page, '#cell-3-2'); } },
      { name: 'a fixed cell cannot be selected', expected: '0.778\t0.957\n',
        select: async () => { await page.click('#cell-2-0'); await ShiftClick(page, '#cell-2-2'); } },
      { name: 'drag', expected: '0.778\t0.957\n0.693\t0.970\n0.628\t0.976\n',
        select: () => Drag(page, '#cell-2-1', '#cell-4-2') },
      { name: 'shift and arrows', expected: '0.957\n0.970\n',
        select: async () => {
          await page.click('#cell-6-1');
          for (const key of ['ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowUp', 'ArrowRight']) await page.keyboard.press(key);
          await page.keyboard.down('Shift');
          await page.keyboard.press('ArrowDown');
          await page.keyboard.up('Shift');
        } },
    ];
    for (const c of cases) {
      await c.select();
      const copied = await ClipboardTextAfter(page, () => PressWithControl(current().launched, page, 'KeyC', 'Copy'));
      assert.equal(copied, c.expected, c.name);
      const marked = await page.$$eval('#grid [aria-selected="true"]', (cells) => cells.length);
      assert.equal(marked, c.expected.split(/[\t\n]/).filter(Boolean).length, c.name);
    }
    await page.close();
  });

  // Headless Firefox's clipboard keeps text only: a picture written to it reads back as nothing.
  const pictureClipboard = kind === 'firefox' ? 'headless Firefox keeps no picture on its clipboard' : false;
  it('copies the graph as the picture shown', { skip: pictureClipboard }, async () => {
    const page = await open();
    await Calculate(page, '0.9', '10');
    const copies = {
      'the button': () => page.click('#copy-graph'),
      'Ctrl+Shift+C': async () => {
        await page.keyboard.down('Shift');
        await PressWithControl(current().launched, page, 'KeyC');
        await page.keyboard.up('Shift');
      },
    };
    for (const [name, copy] of Object.entries(copies)) {
      await page.evaluate(() => navigator.clipboard.writeText('(before)'));
      await copy();
      await page.waitForFunction(async () => (await navigator.clipboard.read()).some((item) => item.types.includes('image/png')));
      const copied = await page.evaluate(async () => {
        const [item] = await navigator.clipboard.read();
        const picture = await createImageBitmap(await item.getType('image/png'));
        const canvas = new OffscreenCanvas(picture.width, picture.height);
        const context = canvas.getContext('2d');
        context.drawImage(picture, 0, 0);
        const ratio = picture.width / 385;
        return [picture.width, picture.height, [...context.getImageData(30 * ratio, 300 * ratio, 1, 1).data.slice(0, 3)]];
      });
      assert.deepEqual(copied, [...await page.$eval('#graph', (c) => [c.width, c.height]), [0, 0, 139]], name);
    }
    await page.close();
  });

  it('saves the graph as PNG at twice the size and as SVG', async () => {
    const page = await open();
    await rm(current().launched.downloads, { recursive: true, force: true });
    await mkdir(current().launched.downloads);
    await Calculate(page, '0.9', '10');
    await page.click('#save-svg');
    await PressWithControl(current().launched, page, 'KeyS');
    const png = 'R-square 0.9, 10 data.png';
    const svg = 'R-square 0.9, 10 data.svg';
    assert.deepEqual(await DownloadedFiles(current().launched.downloads, [png, svg]), [png, svg]);
    const pngBytes = await readFile(path.join(current().launched.downloads, png));
    assert.equal(pngBytes.subarray(1, 4).toString('latin1'), 'PNG');
    assert.deepEqual([pngBytes.readUInt32BE(16), pngBytes.readUInt32BE(20)], [770, 706]);
    const svgText = await readFile(path.join(current().launched.downloads, svg), 'utf8');
    assert.ok(svgText.startsWith('<?xml'), svgText.slice(0, 40));
    const title = await page.$eval('#graph', (c) => c.getAttribute('aria-label'));
    assert.ok(svgText.includes(`<title>${title}</title>`), title);
    await page.close();
  });

  it('keeps a paste\'s first line; a pasted megabyte gives its message within a second', async () => {
    const page = await open();
    // Firefox's clipboard drops a NUL, and its paste events carry no data made by a script.
    const lineEnds = ['\n', '\r\n', '\r', '\v', '\f', '\u0085', '\u2028', '\u2029'];
    if (current().launched.kind === 'chromium') lineEnds.push('\0');
    for (const end of lineEnds) {
      await page.$eval('#rsquare', (f) => { f.value = '0'; f.focus(); f.setSelectionRange(1, 1); });
      await page.evaluate((text) => navigator.clipboard.writeText(text), `.5${end}0.7`);
      await PressWithControl(current().launched, page, 'KeyV', 'Paste');
      await page.waitForFunction(() => document.getElementById('rsquare').value !== '0');
      assert.equal(await page.$eval('#rsquare', (f) => f.value), '0.5', JSON.stringify(end));
    }
    const megabyte = `0.5${'x'.repeat(1 << 20)}end`;
    await page.$eval('#rsquare', (f) => { f.value = ''; f.focus(); });
    await page.evaluate((text) => navigator.clipboard.writeText(text), megabyte);
    await PressWithControl(current().launched, page, 'KeyV', 'Paste');
    await page.waitForFunction((length) => document.getElementById('rsquare').value.length === length, {}, megabyte.length);
    const start = Date.now();
    await page.keyboard.press('Tab');
    const message = await MessageText(page);
    const elapsed = Date.now() - start;
    assert.equal(message, `'\u20680.5${'x'.repeat(47)}\u2026${'x'.repeat(46)}end\u2069' is not a valid floating point value.`);
    assert.ok(elapsed < 1000, `${elapsed} ms`);
    await CloseMessage(page);
    assert.equal(await page.$eval('#rsquare', (f) => f.value), '');
    await page.close();
  });

  it('runs the worked example by keyboard alone', async () => {
    const page = await open();
    const steps = [['Tab', 'rsquare'], ['0.9'], ['Tab', 'count'], ['10'], ['Tab', 'calculate'], ['Enter', 'calculate']];
    for (const [input, focused] of steps) {
      if (input === 'Tab' || input === 'Enter') await page.keyboard.press(input);
      else await page.keyboard.type(input);
      if (focused) assert.equal(await ActiveId(page), focused, input);
    }
    await page.waitForSelector('#grid[aria-disabled="false"]');
    assert.deepEqual(await GridTexts(page), kWorkedExample);
    await page.keyboard.press('Tab');
    assert.equal(await ActiveId(page), 'grid');
    await page.close();
  });
}

// At start, after Calculate and with a message open, in the browser's colour scheme.
async function CheckAccessibility(launched, url) {
  const axeSource = await ReadAxeSource();
  const page = await OpenCalculator(launched, url);
  const scheme = launched.scheme;
  assert.equal(await page.evaluate((s) => matchMedia(`(prefers-color-scheme: ${s})`).matches, scheme), true);
  assert.deepEqual(await RunAxe(page, axeSource), [], `${scheme}, at start`);
  await Calculate(page, '0.9', '10');
  assert.deepEqual(await RunAxe(page, axeSource), [], `${scheme}, after Calculate`);
  await TypeInto(page, 'rsquare', 'abc');
  await page.keyboard.press('Tab');
  await MessageText(page);
  assert.deepEqual(await RunAxe(page, axeSource), [], `${scheme}, with a message open`);
  await page.close();
}

async function ShiftClick(page, selector) {
  await page.keyboard.down('Shift');
  await page.click(selector);
  await page.keyboard.up('Shift');
}

async function Drag(page, from, to) {
  const centre = async (selector) => {
    const box = await (await page.$(selector)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
  };
  const [x0, y0] = await centre(from);
  const [x1, y1] = await centre(to);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  await page.mouse.move(x1, y1, { steps: 4 });
  await page.mouse.up();
}

for (const kind of kBrowsers) {
  describe(kind, () => {
    let launched;
    let site;
    before(async () => {
      launched = await LaunchBrowser(kind);
      site = await ServeSite(siteDir);
    });
    after(async () => {
      await launched?.close();
      await site?.close();
    });

    describe('the site over http', () => PageTests(kind, () => ({ launched, url: site.url })));
    it('has no WCAG 2.1 A or AA violation in the light scheme', () => CheckAccessibility(launched, singleFileUrl));
    describe('the single file', () => {
      PageTests(kind, () => ({ launched, url: singleFileUrl }));

      it('shows the desktop\'s pictures, pixel for pixel, at device ratios 1 and 2', async (t) => {
        for (const ratio of [1, 2]) {
          const page = await launched.browser.newPage();
          await page.setViewport({ width: 1000, height: 700, deviceScaleFactor: ratio });
          await page.goto(singleFileUrl);
          await page.waitForSelector('html[data-calculator="ready"]');
          for (const [rSquare, count] of [['0.9', '10'], ['0.5', '30'], ['0.998', '5']]) {
            await page.$$eval('#rsquare, #count', (fields) => fields.forEach((field) => { field.value = ''; }));
            await Calculate(page, rSquare, count);
            const name = `${rSquare}-${count}-x${ratio}`;
            const expected = readPng(path.join(kDesktopPictures,
              `PixelCanvas.DrawsTheDesktopsPicturePixelForPixel-${name}.png`));
            // As a PNG: the pixels themselves, a number at a time, take Firefox's driver a minute.
            const png = await page.$eval('#graph', (canvas) => canvas.toDataURL('image/png'));
            const shown = decodePng(Buffer.from(png.slice(png.indexOf(',') + 1), 'base64'));
            const difference = differingPixels(shown, expected);
            t.diagnostic(`${name}: ${difference.count} pixels differ from the desktop's picture`);
            assert.deepEqual(difference, { count: 0, box: null }, name);
          }
          await page.close();
        }
      });

      it('says in plain words that it needs script and WebAssembly where it has none', async () => {
        const page = await launched.browser.newPage();
        if (kind === 'chromium') {
          // Firefox's driver cannot turn script off for a page.
          await page.setJavaScriptEnabled(false);
          await page.goto(singleFileUrl);
          assert.match(await page.$eval('body', (body) => body.innerText), /needs JavaScript and WebAssembly/);
          await page.setJavaScriptEnabled(true);
        }
        await page.evaluateOnNewDocument(() => { delete globalThis.WebAssembly; });
        await page.goto(singleFileUrl);
        await page.waitForSelector('#needs:not([hidden])');
        assert.match(await page.$eval('#needs', (needs) => needs.textContent), /needs WebAssembly/);
        assert.equal(await page.$eval('#window', (main) => main.hidden), true);
        await page.close();
      });

      it('asks for nothing beyond itself while it loads and works', async () => {
        const page = await launched.browser.newPage();
        const attempts = [];
        const afterLoad = [];
        let loaded = false;
        await page.setRequestInterception(true);
        page.on('request', (request) => {
          const url = request.url();
          if (loaded) afterLoad.push(url);
          if (/^(file|data|blob):/.test(url)) {
            request.continue();
          } else {
            attempts.push(url);
            request.abort('internetdisconnected');
          }
        });
        await page.goto(singleFileUrl);
        await page.waitForSelector('html[data-calculator="ready"]');
        loaded = true;
        await Calculate(page, '0.9', '10');
        assert.deepEqual(await GridTexts(page), kWorkedExample);
        assert.deepEqual(attempts, []);
        assert.deepEqual(afterLoad, []);
        await page.close();
      });
    });
  });

  describe(`${kind} in German, dark`, () => {
    let launched;
    let site;
    before(async () => {
      launched = await LaunchBrowser(kind, { language: 'de-DE', scheme: 'dark' });
      site = await ServeSite(siteDir);
    });
    after(async () => {
      await launched?.close();
      await site?.close();
    });

    it('takes a decimal comma and shows it in the first results, on the site and in the single file', async () => {
      for (const url of [site.url, singleFileUrl]) {
        const page = await OpenCalculator(launched, url);
        assert.equal(await page.evaluate(() => navigator.language), 'de-DE');
        await Calculate(page, '0,5', '20');
        const grid = await GridTexts(page);
        assert.deepEqual([grid[1][1], grid[7][2]], ['   0,379', '   0,870'], url);
        // Drawing the graph read the level label "97.5" back, which switched to the full stop.
        await page.click('#calculate');
        await page.waitForFunction(() => document.getElementById('cell-1-1').textContent === '   0.379');
        assert.equal((await GridTexts(page))[7][2], '   0.870');
        await page.close();
      }
    });

    it('has no WCAG 2.1 A or AA violation in the dark scheme', () => CheckAccessibility(launched, site.url));
  });
}
