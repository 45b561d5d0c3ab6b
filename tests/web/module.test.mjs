// The page's WebAssembly module under node: the desktop's worked examples, refusals, texts that
// are no numbers and both decimal marks, through the same handlers the page calls. The limits
// expected are the desktop tests' own, read from their table.

import assert from 'node:assert/strict';
import { existsSync, readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { test } from 'node:test';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

import { desktopWorkedExamples } from './desktop_expectations.mjs';
import { differingPixels, readPng } from './png.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const moduleFile = process.env.RSQ_WEB_MODULE ?? join(root, 'build/web/module/calculator.mjs');
// The module, built for the browser and node, reads node's CommonJS names, which an ES module
// does not have: given here.
globalThis.require = createRequire(import.meta.url);
globalThis.__dirname = dirname(moduleFile);
const { default: createCalculatorModule } = await import(pathToFileURL(moduleFile).href);
const calculator = await createCalculatorModule();

const api = {
  create: calculator.cwrap('rsq_page_new', 'number', ['number']),
  remove: calculator.cwrap('rsq_page_delete', null, ['number']),
  state: calculator.cwrap('rsq_page_state', 'string', ['number']),
  handle: calculator.cwrap('rsq_page_handle', 'string', ['number', 'string', 'string', 'string']),
  picture: calculator.cwrap('rsq_page_picture', 'number', ['number', 'number']),
  width: calculator.cwrap('rsq_page_picture_width', 'number', ['number']),
  height: calculator.cwrap('rsq_page_picture_height', 'number', ['number']),
  svg: calculator.cwrap('rsq_page_svg', 'string', ['number']),
};

// A page in a browser whose language writes `mark`, with the user's steps on it: typing into a
// field (its change), leaving it (its exit), pressing Calculate.
class Page {
  constructor(mark = '.') {
    this.handle = api.create(mark.charCodeAt(0));
    this.view = JSON.parse(api.state(this.handle));
  }

  run(event) {
    this.view = JSON.parse(api.handle(this.handle, event, this.view.rsquare, this.view.count));
    return this.view;
  }

  type(field, text) {
    this.view[field] = text;
    return this.run(`${field}-change`);
  }

  // Types and leaves the field; gives the messages its exit raised.
  enter(field, text) {
    this.type(field, text);
    return this.run(`${field}-exit`).messages;
  }

  limits() {
    return this.view.grid.slice(1).map(([, lower, upper]) => [lower, upper]);
  }

  close() {
    api.remove(this.handle);
  }
}

const refusal = (text) => [{ text, error: false }];
const fault = (text) => [{ text, error: true }];
const isolated = (text) => `'\u2068${text}\u2069'`;

test('the worked examples give the desktop tests\' limits, with either mark', () => {
  const examples = desktopWorkedExamples();
  assert.equal(examples.length, 4, 'the table of tests/stats/belt_test.cpp was not read');
  for (const mark of ['.', ',']) {
    for (const { rSquare, count, limits } of examples) {
      const page = new Page(mark);
      assert.deepEqual(page.enter('rsquare', rSquare.replace('.', mark)), []);
      assert.deepEqual(page.enter('count', count), []);
      assert.deepEqual(page.run('calculate').messages, []);
      const shown = limits.map((row) => row.map((limit) => limit.replace('.', mark)));
      assert.deepEqual(page.limits(), shown, `${rSquare}, ${count} under '${mark}'`);
      assert.equal(page.view.gridEnabled, true);
      // The graph reads its level labels back, "97.5": under a comma that switches the
      // separator to a full stop, as on the desktop, before the description is written.
      assert.equal(page.view.graphTitle, `Confidence belt of R-square ${rSquare} from ${count} data.`);
      assert.equal(page.view.fileName, `R-square ${rSquare}, ${count} data`);
      page.close();
    }
  }
});

test('refusals and texts that are no numbers give the desktop\'s messages and empty the field', () => {
  const cases = [
    ['rsquare', '0.9995', refusal('R-square should be less than 0.999')],
    ['rsquare', '0.001', refusal('R-square should greater than 0.001')],
    ['rsquare', 'abc', fault(`${isolated('abc')} is not a valid floating point value.`)],
    ['rsquare', '0,9', fault(`${isolated('0,9')} is not a valid floating point value.`)],
    ['rsquare', '1e400', fault('Floating point overflow.')],
    ['count', '4', refusal('The number of data should be greater than 4')],
    ['count', 'x', fault(`${isolated('x')} is not a valid integer value.`)],
    ['count', '2.5', fault(`${isolated('2.5')} is not a valid integer value.`)],
  ];
  for (const [field, text, messages] of cases) {
    const page = new Page('.');
    assert.deepEqual(page.enter(field, text), messages, `${field} ${text}`);
    assert.equal(page.view[field], '', `${field} ${text} leaves its field empty`);
    page.close();
  }
});

test('Calculate with a field empty asks for the data, and an edit resets the results', () => {
  const page = new Page('.');
  assert.deepEqual(page.run('calculate').messages, refusal('Data missing. Please complete'));
  page.enter('rsquare', '0.9');
  page.enter('count', '10');
  page.run('calculate');
  assert.equal(page.limits()[0][0], '   0.839');
  const drawn = page.view.picture;
  page.type('count', '1');
  assert.deepEqual(page.limits()[3], ['The', 'results']);
  assert.equal(page.limits()[0][0], '');
  assert.equal(page.view.gridEnabled, false);
  assert.notEqual(page.view.picture, drawn);
  assert.equal(page.view.fileName, 'Empty confidence belt');
  page.close();
});

test('under a comma, a full stop is still understood and from then on written', () => {
  const page = new Page(',');
  assert.deepEqual(page.enter('rsquare', '0.9'), []);
  page.enter('count', '10');
  page.run('calculate');
  assert.deepEqual(page.limits()[0], ['   0.839', '   0.939']);
});

test('a megabyte of text is answered at once with a short message', () => {
  const page = new Page('.');
  const started = performance.now();
  const [message] = page.enter('rsquare', 'x'.repeat(1 << 20));
  assert.ok(performance.now() - started < 1000);
  assert.ok(message.text.length < 200, message.text.length);
  assert.equal(page.view.rsquare, '');
  page.close();
});

// The desktop's pictures of the same cases, which the release build's graph tests leave.
const desktopPictures = join(root, 'build/release/tests/graph/pictures');
const desktopPicture = (name) => readPng(join(desktopPictures, `PixelCanvas.DrawsTheDesktopsPicturePixelForPixel-${name}.png`));

test('the pictures are the desktop\'s, pixel for pixel', () => {
  assert.ok(existsSync(desktopPictures), `${desktopPictures}: run the release step first`);
  for (const [rSquare, count] of [[null, null], ['0.9', '10'], ['0.5', '30'], ['0.998', '5']]) {
    const page = new Page('.');
    if (rSquare !== null) {
      page.enter('rsquare', rSquare);
      page.enter('count', count);
      page.run('calculate');
    }
    for (const ratio of [1, 1.5, 2]) {
      const name = `${rSquare === null ? 'empty' : `${rSquare}-${count}`}-x${ratio}`;
      const expected = desktopPicture(name);
      const at = api.picture(page.handle, ratio);
      const shown = {
        width: api.width(page.handle),
        height: api.height(page.handle),
        pixels: calculator.HEAPU8.subarray(at, at + expected.width * expected.height * 4),
      };
      assert.deepEqual([shown.width, shown.height], [expected.width, expected.height], name);
      assert.deepEqual(differingPixels(shown, expected), { count: 0, box: null }, name);
    }
    page.close();
  }
});

test('the SVG of the belt', () => {
  const page = new Page('.');
  page.enter('rsquare', '0.9');
  page.enter('count', '10');
  page.run('calculate');
  const svg = api.svg(page.handle);
  assert.match(svg, /^<\?xml version="1.0" encoding="UTF-8"\?>\n<svg /);
  assert.match(svg, /<title>Confidence belt of R-square 0.9 from 10 data.<\/title>/);
  assert.match(svg, /<desc>50 percent: lower limit 0.839, upper limit 0.939\./);
  // The drawing is the desktop's file's, number for number; the desktop's test wrote its own
  // title and description.
  const drawing = (document) => document.replace(/<title>.*<\/title>\n(<desc>.*<\/desc>\n)?/, '');
  const desktop = readFileSync(join(desktopPictures, 'PixelCanvas.svg-0.9-10-x1.svg'), 'utf8');
  assert.equal(drawing(svg), drawing(desktop));
  page.close();
});
