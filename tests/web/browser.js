// What the browser tests of the web page share: Debian's Chromium, headless,
// driven by puppeteer-core, with the page opened from build/web/index.html on
// disk and the network switched off; the page's helpers; the command line's
// answers to compare with.
//
// Environment: VARNEX_WEB (the folder of index.html), VARNEX_CLI (varnex-cli,
// for the comparison table), VARNEX_SHOTS (where the screenshots go),
// CHROMIUM (the browser; /usr/bin/chromium by default). NODE_PATH holds the
// npm packages of tests/web/package.json.
'use strict';

const { before, after } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const puppeteer = require('puppeteer-core');
const axe = require('axe-core');

const webDir = path.resolve(process.env.VARNEX_WEB || 'build/web');
const cli = process.env.VARNEX_CLI || 'build/varnex-cli';
const shots = path.resolve(process.env.VARNEX_SHOTS || 'build');
const pageUrl = pathToFileURL(path.join(webDir, 'index.html')).href;

const DESKTOP = { width: 1024, height: 800 };
const PHONE = { width: 360, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

let browser;

// A fresh page of its own browser context (its own storage), offline unless
// it is served from a host, that records every request, console error and
// dialog.
async function openPage(hash = '', viewport = DESKTOP, url = pageUrl) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const seen = { requests: [], errors: [], dialogs: [] };
  page.on('request', (request) => seen.requests.push(request.url()));
  page.on('console', (message) => {
    if (message.type() === 'error') seen.errors.push(message.text());
  });
  page.on('pageerror', (error) => seen.errors.push(String(error)));
  page.on('dialog', async (dialog) => {
    seen.dialogs.push(dialog.message());
    await dialog.dismiss();
  });
  await page.setOfflineMode(url === pageUrl);
  await page.setViewport(viewport);
  await page.goto(url + hash);
  await page.waitForSelector('body[data-ready="true"]', { timeout: 20000 });
  return { page, context, seen };
}

async function readResult(page) {
  return page.$eval('#result',
                    (node) => ({ text: node.textContent, code: node.dataset.code ?? null }));
}

async function balanceByClick(page, equation) {
  await page.$eval('#equation', (input) => { input.value = ''; });
  await page.type('#equation', equation);
  await page.click('#balance');
  return readResult(page);
}

// The answers of varnex-cli --json, one object per equation.
function cliAnswers(equations, language) {
  const run = spawnSync(cli, ['--json', '--lang', language, '--', ...equations],
                        { encoding: 'utf8' });
  assert.ok(run.status === 0 || run.status === 1,
            `${cli} failed: ${run.error || run.stderr}`);
  const lines = run.stdout.split('\n').filter((line) => line);
  assert.equal(lines.length, equations.length);
  return lines.map((line) => JSON.parse(line));
}

// Unicode sub- and superscript digits and signs as plain characters, as the
// page's <sub> and <sup> hold them.
function plainScripts(text) {
  if (typeof text !== 'string') return text;
  return Array.from(text).map((c) => {
    const sub = '₀₁₂₃₄₅₆₇₈₉'.indexOf(c);
    if (sub >= 0) return String(sub);
    const sup = '⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻'.indexOf(c);
    if (sup >= 0) return '0123456789+−'[sup];
    return c;
  }).join('');
}

// A screenshot of the page's working part: the form, the verdict and the
// answer with its views (the README's pictures come from these).
async function viewShot(page, file) {
  const clip = await page.evaluate(() => {
    const rects = ['form', 'verdict-box', 'answer'].map((id) => document.getElementById(id))
      .filter((node) => !node.hidden).map((node) => node.getBoundingClientRect());
    const top = Math.max(0, Math.min(...rects.map((r) => r.top)) + scrollY - 8);
    const bottom = Math.max(...rects.map((r) => r.bottom)) + scrollY + 8;
    return { x: 0, y: top, width: document.documentElement.clientWidth, height: bottom - top };
  });
  await page.screenshot({ path: path.join(shots, file), clip, captureBeyondViewport: true });
}

async function axeViolations(page) {
  await page.evaluate(axe.source);
  const report = await page.evaluate(() => window.axe.run(document));
  return report.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(', ')}`);
}

// The browser of the test file that requires this module: started before its
// tests, closed after them.
before(async () => {
  assert.ok(fs.existsSync(path.join(webDir, 'index.html')),
            `no page at ${webDir}: build it with scripts/build-web.sh`);
  browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    pipe: true,  // no debugging port: works without loopback networking
    args: [
      // Chromium's sandbox refuses to start as root.
      ...(process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : []),
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
      '--disable-default-apps',
      '--disable-dev-shm-usage',
    ],
  });
});

after(async () => {
  if (browser) await browser.close();
});

module.exports = {
  webDir, cli, shots, pageUrl, DESKTOP, PHONE, openPage, readResult, balanceByClick, cliAnswers,
  plainScripts, viewShot, axeViolations,
};
