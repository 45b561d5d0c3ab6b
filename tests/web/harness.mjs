// What the browser tests share: where the page is, a local server for the site, the browsers as
// puppeteer-core starts them, and reading and driving the page.

import { createServer } from 'node:http';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import puppeteer from 'puppeteer-core';

import { desktopWorkedExamples } from './desktop_expectations.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const projectRoot = path.resolve(here, '../..');
export const siteDir = process.env.RSQ_WEB_SITE ?? path.join(projectRoot, 'build/web/site');
export const singleFile = process.env.RSQ_WEB_SINGLE
  ?? path.join(projectRoot, 'build/web/R-square-calculator.html');
export const singleFileUrl = pathToFileURL(singleFile).href;

// The window's grid after Calculate with R-square 0.9 and 10 data, as the desktop tests expect it.
const kLevelLabels = ['50', '75', '90', '95', '97.5', '99', '99.9'];
export const kWorkedExample = [
  ['Percentage', 'Lower', 'Upper'],
  ...desktopWorkedExamples()
    .find(({ rSquare, count }) => rSquare === '0.9' && count === '10')
    .limits.map(([lower, upper], level) => [kLevelLabels[level], lower, upper]),
];

// The grid before any Calculate, or after an edit.
export const kPlaceholders = [
  ['Percentage', 'Lower', 'Upper'],
  ['50', '', ''],
  ['75', '', ''],
  ['90', '', ''],
  ['95', 'The', 'results'],
  ['97.5', 'come', 'here'],
  ['99', '', ''],
  ['99.9', '', ''],
];

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
};

// The static site on 127.0.0.1, an ephemeral port.
export async function ServeSite(dir) {
  const server = createServer(async (request, response) => {
    const name = new URL(request.url, 'http://localhost').pathname.replace(/\/$/, '/index.html');
    const file = path.join(dir, path.normalize(decodeURIComponent(name)));
    const type = kTypes[path.extname(file)];
    if (request.method !== 'GET' || !file.startsWith(dir + path.sep) || !type) {
      response.writeHead(404).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': type, 'Cache-Control': 'no-store' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

const kChromiumFlags = [
  '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// A browser with a fresh profile, downloads going to a folder of its own, in a language
// (navigator.language) and a colour scheme (prefers-color-scheme: Firefox takes it from a
// preference, Chromium's pages emulate it).
export async function LaunchBrowser(kind, { language = 'en-US', scheme = 'light' } = {}) {
  const profile = await mkdtemp(path.join(tmpdir(), `rsq-${kind}-`));
  const downloads = await mkdtemp(path.join(tmpdir(), 'rsq-downloads-'));
  let browser;
  if (kind === 'chromium') {
    browser = await puppeteer.launch({
      executablePath: '/usr/bin/chromium',
      headless: true,
      pipe: true,
      userDataDir: profile,
      args: [...kChromiumFlags, `--lang=${language}`, `--accept-lang=${language}`],
      env: { ...process.env, LANGUAGE: language.replace('-', '_'), LANG: 'C.UTF-8' },
    });
    const session = await browser.target().createCDPSession();
    await session.send('Browser.grantPermissions', {
      permissions: ['clipboardReadWrite', 'clipboardSanitizedWrite'],
    });
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  } else {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: '/usr/bin/firefox-esr',
      headless: true,
      userDataDir: profile,
      extraPrefsFirefox: {
        'intl.accept_languages': language,
        'layout.css.prefers-color-scheme.content-override': scheme === 'dark' ? 0 : 1,
        'intl.locale.requested': language,
        // The clipboard without a user's gesture or a paste prompt, as Firefox's own tests use it.
        'dom.events.testing.asyncClipboard': true,
        'browser.download.dir': downloads,
        'browser.download.folderList': 2,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.helperApps.neverAsk.saveToDisk': 'image/png,image/svg+xml',
        'browser.download.manager.showWhenStarting': false,
        // The downloads panel would take the focus from the page that saved.
        'browser.download.alwaysOpenPanel': false,
        'network.captive-portal-service.enabled': false,
        'network.connectivity-service.enabled': false,
      },
    });
  }
  return {
    kind,
    scheme,
    browser,
    downloads,
    async close() {
      await browser.close();
      await rm(profile, { recursive: true, force: true });
      await rm(downloads, { recursive: true, force: true });
    },
  };
}

// A new tab with the calculator started in it.
export async function OpenCalculator(launched, url) {
  const page = await launched.browser.newPage();
  if (launched.kind === 'chromium') {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: launched.scheme }]);
  }
  await page.goto(url);
  await page.waitForSelector('html[data-calculator="ready"]');
  await page.bringToFront();
  return page;
}

export function GridTexts(page) {
  return page.$$eval('#grid tr', (rows) => rows.map((row) => [...row.cells].map((cell) => cell.textContent)));
}

export function ActiveId(page) {
  return page.evaluate(() => document.activeElement.id);
}

export async function TypeInto(page, id, text) {
  await page.click(`#${id}`);
  await page.keyboard.type(text);
}

// The open message's text.
export async function MessageText(page) {
  await page.waitForSelector('#message[open]');
  return page.$eval('#message-text', (text) => text.textContent);
}

// Closes the open message with OK, Enter or Escape and waits until the page has taken it back:
// the fields show their texts and the focus is back.
export async function CloseMessage(page, how = 'Enter') {
  if (how === 'OK') await page.click('#message-ok');
  else await page.keyboard.press(how);
  await page.waitForFunction(() => !document.getElementById('message').open
    && document.documentElement.dataset.message === undefined);
}

export async function Calculate(page, rsquare, count) {
  await TypeInto(page, 'rsquare', rsquare);
  await TypeInto(page, 'count', count);
  await page.click('#calculate');
  await page.waitForSelector('#grid[aria-disabled="false"]');
}

// A key with Control held. Chromium runs the editing command only when it is named.
export async function PressWithControl(launched, page, code, command) {
  const commands = launched.kind === 'chromium' && command ? [command] : [];
  await page.keyboard.down('Control');
  await page.keyboard.press(code, { commands });
  await page.keyboard.up('Control');
}

export async function ReadAxeSource() {
  return readFile(path.join(here, 'node_modules/axe-core/axe.min.js'), 'utf8');
}
