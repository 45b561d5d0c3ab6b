// Takes a screenshot of the page in Debian's Chromium after Calculate with the worked example
// (R-square 0.9, 10 data), typed and clicked as a user would:
//   node scripts/take_browser_screenshot.mjs docs/browser.png   (the page made first: scripts/web.sh)

import { Calculate, LaunchBrowser, OpenCalculator, singleFileUrl } from '../tests/web/harness.mjs';

const output = process.argv[2] ?? 'docs/browser.png';
const launched = await LaunchBrowser('chromium');
try {
  const page = await OpenCalculator(launched, singleFileUrl);
  await page.setViewport({ width: 820, height: 470, deviceScaleFactor: 1 });
  await Calculate(page, '0.9', '10');
  await page.screenshot({ path: output });
} finally {
  await launched.close();
}
console.log(output);
