// What the desktop's tests expect, read from their sources, so the page is held to the same.

import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// The worked examples of tests/stats/belt_test.cpp: R-square, count, and per level the lower
// and upper limit as the grid shows them.
export function desktopWorkedExamples() {
  const source = readFileSync(join(root, 'tests/stats/belt_test.cpp'), 'utf8');
  const table = source.slice(source.indexOf('kWorkedExamples[] = {'));
  const examples = [];
  const pattern = /\{([\d.]+),\s*(\d+),\s*\{((?:\s*\{"[^"]*", "[^"]*"\},?)+)\}\}/g;
  for (const [, rSquare, count, rows] of table.slice(0, table.indexOf('};')).matchAll(pattern)) {
    const limits = [...rows.matchAll(/\{"([^"]*)", "([^"]*)"\}/g)].map(([, lower, upper]) => [lower, upper]);
    examples.push({ rSquare, count, limits });
  }
  return examples;
}
