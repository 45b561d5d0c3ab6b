// The single file in WebKitGTK, driven through WebKitWebDriver on a virtual display of its own.

import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { mkdtemp, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { createServer } from 'node:net';
import { after, before, describe, it } from 'node:test';
import { Builder, By, Key, until } from 'selenium-webdriver';
import { kWorkedExample, singleFileUrl } from './harness.mjs';

const kMiniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

function FreePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// The system locale of a language, built into a folder of its own: WebKitGTK takes the browser's
// language from the locale, and only from one that is installed.
async function BuildLocale(language) {
  const folder = await mkdtemp(path.join(tmpdir(), 'rsq-locale-'));
  if (language === 'C') return folder;
  await promisify(execFile)('localedef', ['-c', '-i', language, '-f', 'UTF-8', path.join(folder, `${language}.UTF-8`)])
    .catch((error) => { if (error.code !== 1) throw error; });  // 1: built, with warnings
  return folder;
}

// WebKitWebDriver under xvfb-run, once it answers that it is ready, in the language's locale.
async function StartDriver(language, locales) {
  const port = await FreePort();
  const environment = { ...process.env, LOCPATH: locales, LANG: `${language}.UTF-8`, LANGUAGE: language };
  delete environment.LC_ALL;
  const driver = spawn('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', 'WebKitWebDriver', `--port=${port}`], {
    detached: true,
    stdio: 'ignore',
    env: environment,
  });
  const url = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 30000;
  for (;;) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver ended: ${driver.exitCode}`);
    try {
      const status = await (await fetch(`${url}/status`)).json();
      if (status.value.ready) break;
    } catch {
      // Not listening yet.
    }
    if (Date.now() > deadline) throw new Error('WebKitWebDriver did not start');
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  return { url, stop: () => process.kill(-driver.pid, 'SIGTERM') };
}

async function GridTexts(session) {
  return session.executeScript(
    () => [...document.querySelectorAll('#grid tr')].map((row) => [...row.cells].map((cell) => cell.textContent)));
}

async function StartSession(language) {
  const locales = await BuildLocale(language);
  const service = await StartDriver(language, locales);
  try {
    const session = await new Builder()
      .usingServer(service.url)
      .withCapabilities({
        browserName: 'MiniBrowser',
        'webkitgtk:browserOptions': { binary: kMiniBrowser, args: ['--automation'] },
      })
      .build();
    return {
      session,
      async close() {
        await session.quit();
        service.stop();
        await rm(locales, { recursive: true, force: true });
      },
    };
  } catch (error) {
    service.stop();
    await rm(locales, { recursive: true, force: true });
    throw error;
  }
}

async function Open(session) {
  await session.get(singleFileUrl);
  await session.wait(until.elementLocated(By.css('html[data-calculator="ready"]')), 30000);
}

async function TypeInto(session, id, text) {
  await session.findElement(By.id(id)).click();
  await session.findElement(By.id(id)).sendKeys(text);
}

async function Calculate(session, rsquare, count) {
  await TypeInto(session, 'rsquare', rsquare);
  await TypeInto(session, 'count', count);
  await session.findElement(By.id('calculate')).click();
  await session.wait(until.elementLocated(By.css('#grid[aria-disabled="false"]')), 10000);
}

// In the C locale WebKitGTK's language is "C", no language tag: the page starts all the same.
describe('WebKitGTK in the C locale, the single file', () => {
  let started;
  before(async () => { started = await StartSession('C'); });
  after(() => started?.close());

  it('fills the grid with the worked example', async () => {
    const { session } = started;
    await Open(session);
    assert.equal(await session.executeScript(() => navigator.language), 'C');
    await Calculate(session, '0.9', '10');
    assert.deepEqual(await GridTexts(session), kWorkedExample);
  });

  it('refuses a value with a message and empties its field, the focus where the user moved', async () => {
    const { session } = started;
    await Open(session);
    await TypeInto(session, 'rsquare', '0.9995');
    await session.findElement(By.id('count')).click();
    const message = await session.wait(until.elementLocated(By.css('#message[open] #message-text')), 10000);
    assert.equal(await message.getText(), 'R-square should be less than 0.999');
    await session.switchTo().activeElement().sendKeys(Key.ENTER);
    await session.wait(() => session.executeScript(
      () => !document.getElementById('message').open && document.documentElement.dataset.message === undefined), 10000);
    assert.equal(await session.executeScript(() => document.getElementById('rsquare').value), '');
    assert.equal(await session.executeScript(() => document.activeElement.id), 'count');
  });
});

describe('WebKitGTK in German, the single file', () => {
  let started;
  before(async () => { started = await StartSession('de_DE'); });
  after(() => started?.close());

  it('takes a decimal comma and shows it in the first results', async () => {
    const { session } = started;
    await Open(session);
    assert.equal(await session.executeScript(() => navigator.language), 'de-DE');
    await Calculate(session, '0,5', '20');
    const grid = await GridTexts(session);
    assert.deepEqual([grid[1][1], grid[7][2]], ['   0,379', '   0,870']);
  });
});
