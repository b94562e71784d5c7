// Tests of the web page in a real browser (tests/web/browser.js): balancing,
// the address, the page as a whole, and its answers against varnex-cli.
'use strict';

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { pathToFileURL } = require('node:url');
const http = require('node:http');
const {
  webDir, cli, shots, pageUrl, DESKTOP, PHONE, openPage, readResult, balanceByClick, cliAnswers,
  plainScripts, axeViolations,
} = require('./browser.js');

describe('balancing', () => {
  it('balances on a click and on Enter, and resets', async () => {
    const { page, context, seen } = await openPage();
    assert.deepEqual(await balanceByClick(page, 'KMnO4+HCl=KCl+MnCl2+Cl2+H2O'),
                     { text: '2KMnO4+16HCl=2KCl+2MnCl2+5Cl2+8H2O', code: '0' });

    await page.$eval('#equation', (input) => { input.value = ''; });
    await page.type('#equation', 'Ca(OH)2+HCl=CaCl2+H2O');
    await page.keyboard.press('Enter');
    assert.deepEqual(await readResult(page), { text: 'Ca(OH)2+2HCl=CaCl2+2H2O', code: '0' });
    // The rendering shows counts lowered and charges raised.
    // The rendering sets counts as subscripts and charges as superscripts.
    const rendered = () => page.$eval('#rendered', (node) => [...node.childNodes].map(
      (n) => n.innerHTML.replace(/<span[^>]*>|<\/span>/g, '')).join(''));
    assert.equal(await rendered(), 'Ca(OH)<sub>2</sub> + 2HCl = CaCl<sub>2</sub> + 2H<sub>2</sub>O');
    assert.deepEqual(await balanceByClick(page, 'MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O'),
                     { text: 'MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O', code: '0' });
    assert.equal(await rendered(), 'MnO<sub>4</sub><sup>−</sup> + 5Fe<sup>2+</sup> + 8H<sup>+</sup> = ' +
                 'Mn<sup>2+</sup> + 5Fe<sup>3+</sup> + 4H<sub>2</sub>O');
    // A condition typed over the arrow stands above the arrow, not beside it.
    await balanceByClick(page, 'CaCO3 ==高温== CaO + CO2↑');
    const over = await page.$eval('#rendered .over', (node) => {
      const [condition, arrow] = [...node.children].map((n) => n.getBoundingClientRect());
      return { text: node.firstChild.textContent, above: condition.bottom <= arrow.top + 1,
               centred: Math.abs((condition.left + condition.right) / 2 -
                                 (arrow.left + arrow.right) / 2) < 2 };
    });
    assert.deepEqual(over, { text: '高温', above: true, centred: true });

    await page.click('#reset');
    assert.equal(await page.$eval('#equation', (input) => input.value), '');
    assert.deepEqual(await readResult(page), { text: '', code: null });
    assert.equal(await page.$eval('#figure', (node) => node.hidden), true);
    assert.deepEqual(seen.errors, []);
    await context.close();
  });

  it('marks the offending character of an error', async () => {
    const { page, context } = await openPage();
    const cases = [
      { equation: 'Ca(OH + H2O = CaO', code: '7', before: 'Ca', mark: '(' },
      { equation: 'H2 + Xx = H2Xx', code: '23', before: 'H2 + ', mark: 'X' },
      { equation: 'H2 + O2 = H2O $', code: '2', before: 'H2 + O2 = H2O ', mark: '$' },
      // Columns count characters, not bytes or UTF-16 units.
      { equation: 'H₂ + O₂ = H₂O $', code: '2', before: 'H₂ + O₂ = H₂O ', mark: '$' },
      { equation: 'H2 = H2 🧪 x', code: '2', before: 'H2 = H2 ', mark: '🧪' },
    ];
    for (const { equation, code, before, mark } of cases) {
      assert.equal((await balanceByClick(page, equation)).code, code, equation);
      const marked = await page.$eval('#marked', (node) => ({
        hidden: node.hidden,
        text: node.querySelector('code').textContent,
        before: node.querySelector('mark').previousSibling?.textContent ?? '',
        mark: node.querySelector('mark').textContent,
      }));
      assert.deepEqual(marked, { hidden: false, text: equation, before, mark }, equation);
    }
    // A balanced answer leaves no mark behind.
    await balanceByClick(page, 'H2+O2=H2O');
    assert.equal(await page.$eval('#marked', (node) => node.hidden), true);
    await context.close();
  });

  it('switches the language and remembers it', async () => {
    const { page, context } = await openPage('#H2O%3DH2O2');
    assert.equal(await page.$eval('html', (node) => node.lang), 'zh-CN');
    assert.equal(await page.$eval('#balance', (node) => node.textContent), '配平');
    assert.equal((await readResult(page)).text, '该式是一个错误的化学方程式，故不可能配平，请检查');

    await page.click('#lang');
    assert.equal(await page.$eval('html', (node) => node.lang), 'en');
    assert.equal(await page.$eval('#balance', (node) => node.textContent), 'Balance');
    // The answer on show follows the language.
    assert.equal((await readResult(page)).text,
                 'This chemical equation is wrong and cannot be balanced; check it');

    // Text typed since is not balanced by the switch: the answer on show is.
    await page.$eval('#equation', (input) => { input.value = ''; });
    await page.type('#equation', 'H2+O2=H2O');
    await page.click('#lang');
    assert.equal((await readResult(page)).text, '该式是一个错误的化学方程式，故不可能配平，请检查');
    assert.equal(await page.$eval('#equation', (input) => input.value), 'H2+O2=H2O');
    await page.click('#lang');

    // The working opened and an amount typed stay through a switch; a new
    // equation starts with an empty table.
    await balanceByClick(page, '2KMnO4 = K2MnO4 + MnO2 + O2');
    await page.click('#steps summary');
    await page.type('#masses tbody tr:first-child input[data-kind="g"]', '31.6');
    await page.click('#lang');
    const kept = () => page.evaluate(() => ({
      open: document.getElementById('steps').open,
      amounts: [...document.querySelectorAll('#masses input.amount')].map((i) => i.value),
    }));
    const afterSwitch = await kept();
    assert.equal(afterSwitch.open, true);
    assert.deepEqual(afterSwitch.amounts.slice(0, 4), ['31.6', '0.2', '19.7', '0.1']);
    await balanceByClick(page, 'H2+O2=H2O');
    assert.deepEqual((await kept()).amounts, ['', '', '', '', '', '']);
    await page.click('#lang');

    // Reopened in the language remembered, the page is never drawn with a
    // label in the other language or none: each frame before it is shown,
    // and the moment the body is parsed (before the page's scripts run),
    // record the button's text and whether it is visible.
    await page.evaluateOnNewDocument(() => {
      window.framesSeen = [];
      const record = () => {
        const button = document.getElementById('balance');
        if (button) {
          // Drawn: neither hidden nor left out of the layout (by itself or
          // by an ancestor).
          window.framesSeen.push({ visible: button.checkVisibility({ visibilityProperty: true }),
                                   text: button.textContent });
        }
      };
      const everyFrame = () => {
        record();
        if (document.body?.dataset.ready !== 'true') requestAnimationFrame(everyFrame);
      };
      requestAnimationFrame(everyFrame);
      // (Until the style sheet is in, nothing is drawn at all.)
      document.addEventListener('readystatechange', () => {
        const styled = [...document.styleSheets].some((sheet) => sheet.href?.endsWith('/page.css'));
        if (document.readyState === 'interactive' && styled) record();
      });
    });
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.$eval('#balance', (node) => node.textContent), 'Balance');
    const frames = await page.evaluate(() => window.framesSeen);
    assert.deepEqual(frames.filter((f) => f.visible && f.text !== 'Balance'), []);
    // Every label has its words.
    assert.deepEqual(await page.$$eval('[data-text]', (nodes) => nodes.filter((n) => !n.textContent)
      .map((n) => n.dataset.text)), []);
    await page.click('#lang');
    assert.equal(await page.$eval('#balance', (node) => node.textContent), '配平');
    await context.close();
  });
});

describe('the address', () => {
  it('round-trips the equation through the # part', async () => {
    const equation = 'Fe + O2 = Fe2O3';
    const first = await openPage();
    await balanceByClick(first.page, 'Fe+O2=Fe2O3');
    const address = first.page.url();
    assert.equal(new URL(address).hash, '#' + encodeURIComponent('Fe+O2=Fe2O3'));
    const shown = await readResult(first.page);
    await first.context.close();

    // The address alone, in a new context, shows the same answer.
    const second = await openPage(new URL(address).hash);
    assert.equal(await second.page.$eval('#equation', (input) => input.value), 'Fe+O2=Fe2O3');
    assert.deepEqual(await readResult(second.page), shown);

    // Editing the address balances the new equation.
    await second.page.evaluate((text) => { location.hash = encodeURIComponent(text); }, equation);
    await second.page.waitForFunction(
      (text) => document.getElementById('equation').value === text, {}, equation);
    assert.deepEqual(await readResult(second.page), { text: '4Fe + 3O2 = 2Fe2O3', code: '0' });
    await second.context.close();
  });

  it('hands a NUL byte of the address to the balancer, not a shortened text', async () => {
    // "H2+O2=H2O" followed by NUL and more: cut at the NUL it would balance.
    const { page, context } = await openPage('#H2%2BO2%3DH2O%00%2BX');
    assert.notEqual((await readResult(page)).code, '0');
    await context.close();
  });

  it('shows markup in the address as text and runs nothing', async () => {
    const attack = '<img src=x onerror=alert(1)>';
    const { page, context, seen } = await openPage('#' + encodeURIComponent(attack));
    // Also the raw form, as a hand-edited address would carry it.
    await page.evaluate(() => { location.hash = '<b>H2</b><script>alert(2)</script>'; });
    await page.waitForFunction(() => document.getElementById('equation').value.startsWith('<b>'));
    await new Promise((resolve) => setTimeout(resolve, 300));
    assert.deepEqual(seen.dialogs, []);
    assert.equal(await page.$$eval('img, b, script:not([src])', (nodes) => nodes.length), 0);
    assert.equal((await readResult(page)).code, '2');
    assert.equal(await page.$eval('#marked mark', (node) => node.textContent), '<');

    await page.goto(pageUrl + '#' + encodeURIComponent(attack));
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.$eval('#equation', (input) => input.value), attack);
    assert.deepEqual(seen.dialogs, []);
    await context.close();
  });
});

describe('the page', () => {
  it('copies the result text', async () => {
    const { page, context } = await openPage('#H2%2BO2%3DH2O');
    // Records what the page hands to the clipboard.
    await page.evaluate(() => {
      window.copiedText = null;
      navigator.clipboard.writeText = async (text) => { window.copiedText = text; };
    });
    await page.click('#copy');
    await page.waitForFunction(() => document.getElementById('copy-status').textContent !== '');
    assert.equal(await page.evaluate(() => window.copiedText), '2H2+O2=2H2O');
    assert.equal(await page.$eval('#copy-status', (node) => node.textContent), '已复制到剪贴板。');
    await context.close();
  });

  it('works with the keyboard alone, with a visible focus', async () => {
    const { page, context } = await openPage();
    const focusOf = () => page.evaluate(() => {
      const element = document.activeElement;
      const style = getComputedStyle(element);
      return {
        id: element.id || element.textContent,
        outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2,
      };
    });
    const order = [];
    for (let i = 0; i < 4; ++i) {
      await page.keyboard.press('Tab');
      const focus = await focusOf();
      assert.ok(focus.outline, `no visible focus on ${focus.id}`);
      order.push(focus.id);
    }
    // The copy button is disabled until there is a result, so it is skipped.
    assert.deepEqual(order, ['lang', 'equation', 'balance', 'reset']);

    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    assert.equal((await focusOf()).id, 'equation');
    await page.keyboard.type('Zn+HCl=ZnCl2+H2');
    await page.keyboard.press('Enter');
    assert.equal((await readResult(page)).text, 'Zn+2HCl=ZnCl2+H2');

    // Space on Reset brings the focus back to the empty input; then an
    // example is chosen with Tab and Enter.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    assert.equal((await readResult(page)).text, '');
    assert.equal((await focusOf()).id, 'equation');
    // Balance, Reset, the medium and the check-mode switch come first.
    for (let i = 0; i < 5; ++i) await page.keyboard.press('Tab');
    const example = await focusOf();
    assert.equal(example.id, 'KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O');
    assert.ok(example.outline);
    await page.keyboard.press('Enter');
    assert.equal((await readResult(page)).text, '2KMnO4 + 16HCl = 2KCl + 2MnCl2 + 5Cl2 + 8H2O');
    assert.equal(await page.$eval('#equation', (input) => input.value), example.id);
    await context.close();
  });

  // A long explanation line (the family's reactions, each one equation with
  // no space) must wrap, not widen the page.
  for (const [equation, shot] of [
    ['Cu + HNO3(aq) → Cu(NO3)2 + NO↑ + H2O', 'web-page-phone.png'],
    ['KMnO4+H2O2+H2SO4=K2SO4+MnSO4+O2+H2O', 'web-page-phone-explanation.png'],
  ]) {
    it(`fits a 360 px phone screen: ${equation}`, async () => {
      const { page, context } = await openPage('#' + encodeURIComponent(equation), PHONE);
      const layout = await page.evaluate(() => {
        const inside = (id) => {
          const box = document.getElementById(id).getBoundingClientRect();
          return box.left >= 0 && box.right <= innerWidth;
        };
        return {
          scrollWidth: document.documentElement.scrollWidth,
          width: innerWidth,
          inside: ['equation', 'balance', 'reset', 'result', 'copy', 'lang'].every(inside),
        };
      });
      assert.equal(layout.width, 360);
      assert.ok(layout.scrollWidth <= 360, `the page is ${layout.scrollWidth} px wide`);
      assert.ok(layout.inside);
      await page.screenshot({ path: path.join(shots, shot), fullPage: true });
      await context.close();
    });
  }

  it('makes no network request and loads only its own files', async () => {
    const { page, context, seen } = await openPage(
      '#' + encodeURIComponent('MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O'));
    await page.screenshot({ path: path.join(shots, 'web-page.png'), fullPage: true });
    await balanceByClick(page, 'Fe4(Fe(CN)6)3+O2=Fe2O3+CO2+NO2');
    await page.click('#lang');
    const own = new Set(['index.html', 'page.css', 'texts.js', 'bridge.js', 'page.js', 'varnex.js']
      .map((file) => pathToFileURL(path.join(webDir, file)).href));
    const foreign = seen.requests.filter((url) => !own.has(url.replace(/#.*$/, '')) &&
                                                  !url.startsWith('data:'));
    assert.deepEqual(foreign, []);
    assert.deepEqual(seen.errors, []);
    await context.close();
  });

  it('works from a static web server', async (t) => {
    // A plain file server on the loopback interface, as any static host.
    const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript' };
    const server = http.createServer((request, response) => {
      const file = path.join(webDir, path.basename(new URL(request.url, 'http://x').pathname));
      fs.readFile(file, (error, data) => {
        response.writeHead(error ? 404 : 200,
                           { 'Content-Type': types[path.extname(file)] || 'text/plain' });
        response.end(error ? '' : data);
      });
    });
    try {
      await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
      });
    } catch (error) {
      t.skip(`no loopback networking here (${error.code})`);
      return;
    }
    try {
      const origin = `http://127.0.0.1:${server.address().port}`;
      const hash = '#' + encodeURIComponent('Fe^3+ + e- = Fe^2+');
      const { page, context, seen } = await openPage(hash, DESKTOP, `${origin}/index.html`);
      assert.deepEqual(await readResult(page), { text: 'Fe^3+ + e- = Fe^2+', code: '0' });
      assert.deepEqual(seen.requests.filter((url) => !url.startsWith(origin + '/') &&
                                                     !url.startsWith('data:')), []);
      assert.deepEqual(seen.errors, []);
      await context.close();
    } finally {
      server.close();
    }
  });

  it('weighs less than 1 MB with its code', () => {
    const bytes = fs.readdirSync(webDir)
      .reduce((sum, file) => sum + fs.statSync(path.join(webDir, file)).size, 0);
    assert.ok(bytes < 1000000, `build/web holds ${bytes} bytes`);
  });

  // Figures, not limits: the first answer after opening the page from disk
  // with an equation in the address (each step of the loading, median of
  // seven loads, from the page's own performance marks, with the browser's
  // first contentful paint beside them), and each later answer with the page
  // laid out again.
  it('reports when its answers are shown', async (t) => {
    const steps = ['varnex-script', 'varnex-decoded', 'varnex-compiled', 'varnex-instantiated',
                   'varnex-ready', 'varnex-first-balanced', 'varnex-first-answer',
                   'varnex-first-paint', 'first-contentful-paint'];
    const loads = [];
    let page, context;
    for (let load = 0; load < 7; ++load) {
      if (context) await context.close();
      ({ page, context } = await openPage('#' + encodeURIComponent('KMnO4+HCl=KCl+MnCl2+Cl2+H2O')));
      await page.waitForFunction(() => performance.getEntriesByName('varnex-first-paint').length);
      loads.push(await page.evaluate((names) => names.map(
        (name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN), steps));
    }
    const middle = (list) => [...list].sort((a, b) => a - b)[list.length >> 1];
    const loading = steps.map((name, i) =>
      `${name.replace('varnex-', '')} ${middle(loads.map((l) => l[i])).toFixed(1)}`).join(', ');
    assert.match((await readResult(page)).text, /^2KMnO4\+16HCl=/);
    const equations = fs.readFileSync(path.join(__dirname, '../../bench/corpus.txt'), 'utf8')
      .split('\n').filter((line) => line.trim() && !line.startsWith('#'));
    // Each answer with its layout, first with the views as the page opens,
    // then with every view shown: oxidation states, the 双线桥, the working
    // opened and the mass table.
    const timeAll = () => page.evaluate((list) => {
      const input = document.getElementById('equation');
      const button = document.getElementById('balance');
      const steps = document.getElementById('steps');
      return list.map((equation) => {
        const start = performance.now();
        input.value = equation;
        button.click();
        if (document.getElementById('show-bridge').checked && !steps.hidden) {
          steps.querySelector('summary').click();
        }
        document.body.getBoundingClientRect();  // the layout of the new answer
        return performance.now() - start;
      }).sort((a, b) => a - b);
    }, equations);
    const times = await timeAll();
    assert.equal(times.length, equations.length);
    await page.click('#show-states');
    await page.click('#show-bridge');
    const allViews = await timeAll();
    const figures = (list) => `median ${list[list.length >> 1].toFixed(2)} ms, ` +
      `99th percentile ${list[Math.floor(list.length * 0.99)].toFixed(2)} ms, ` +
      `slowest ${list[list.length - 1].toFixed(2)} ms`;
    // The page's own work for each answer, before the layout.
    const work = (await page.evaluate(() => performance.getEntriesByName('varnex-answer')
      .map((entry) => entry.duration))).sort((a, b) => a - b);
    t.diagnostic(`loading, ms after the page's start (median of ${loads.length}): ${loading}; ` +
                 `${times.length} answers: ` +
                 `${figures(times)}; with every view shown: ${figures(allViews)}; ` +
                 `the page's work alone: median ${work[work.length >> 1].toFixed(2)} ms`);
    await context.close();
  });

  it('has no accessibility violations', async () => {
    const { page, context } = await openPage();
    for (const equation of ['KMnO4+HCl=KCl+MnCl2+Cl2+H2O', 'H2 + O2 = H2O', 'H2O=H2O2']) {
      await balanceByClick(page, equation);
      assert.deepEqual(await axeViolations(page), [], `after ${equation}`);
    }
    await page.click('#lang');
    assert.deepEqual(await axeViolations(page), [], 'in English');
    await context.close();
  });
});

describe('the same answers as varnex-cli --json', () => {
  const equations = [
    'KMnO4+HCl=KCl+MnCl2+Cl2+H2O',
    'MnO4^- + Fe^2+ + H^+ = Mn^2+ + Fe^3+ + H2O',
    'Cu + HNO3(aq) → Cu(NO3)2 + NO↑ + H2O',
    'Fe^3+ + e- = Fe^2+',
    'CuSO4*5H2O=CuSO4+H2O',
    'CuSO4·5H2O = CuSO4 + H2O',
    'Fe4(Fe(CN)6)3+O2=Fe2O3+CO2+NO2',
    'C300H602+O2=CO2+H2O',
    'C3000H6002 + O2 = CO2 + H2O',
    'K4Fe(CN)6 + KMnO4 + H2SO4 = KHSO4 + Fe2(SO4)3 + MnSO4 + HNO3 + CO2 + H2O',
    'H2+O2+C=H2O+CO2+CO',
    '2H2 + O2 = 2H2O',
    '2H2 + O2 = H2O',
    'H2SO4 + NaOH ⟶ Na2SO4 + H2O',
    'Ｈ２＋Ｏ２＝Ｈ２Ｏ',
    'H2+O2=H2O+Fe',
    'H2O=H2O2',
    'H2 + Xx = H2Xx',
    'h2+o2=h2o',
    'H2+O2=H2O=H2O',
    'Ca(OH=CaO+H2O',
    'H2 + O2 = H2O)',
    'H0+O2=H2O',
    'H2 + O2 = H2O $',
    'H2O',
    '',
  ];

  // What the page shows: the answer line with its code, the drawing of the
  // balanced equation and the explanation, one line a paragraph.
  const shownDetails = (page) => page.evaluate(() => {
    const rendered = document.getElementById('rendered');
    const explanation = document.getElementById('explanation');
    return JSON.parse(JSON.stringify({
      display: document.getElementById('figure').hidden ? undefined : rendered.textContent,
      explanation: explanation.hidden ? undefined
        : [...explanation.querySelectorAll('p')].map((p) => p.textContent).join('\n'),
    }));
  });

  for (const language of ['zh', 'en']) {
    it(`gives the command line's code, text and explanation (${language})`, async () => {
      const expected = cliAnswers(equations, language);
      const { page, context } = await openPage();
      if (language === 'en') await page.click('#lang');
      for (const [index, equation] of equations.entries()) {
        const shown = await balanceByClick(page, equation);
        const want = expected[index];
        const label = `for ${JSON.stringify(equation)}`;
        assert.deepEqual(shown, {
          text: want.code === 0 ? want.result : want.message,
          code: String(want.code),
        }, label);
        // Through JSON, so that a field the answer lacks is absent on both sides.
        // The page sets Unicode sub- and superscripts as <sub> and <sup>.
        const details = JSON.parse(JSON.stringify({ display: plainScripts(want.display),
                                                    explanation: want.explanation }));
        assert.deepEqual(await shownDetails(page), details, label);
      }
      await context.close();
    });
  }
});
