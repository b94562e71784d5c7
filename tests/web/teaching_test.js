// Tests of the web page's teaching views in a real browser
// (tests/web/browser.js): the electron-transfer brackets, the working, the
// masses, check mode and the medium.
'use strict';

const { describe, it } = require('node:test');
const assert = require('node:assert/strict');
const { spawnSync } = require('node:child_process');
const {
  cli, DESKTOP, PHONE, openPage, readResult, balanceByClick, viewShot, axeViolations,
} = require('./browser.js');

describe('the teaching views', () => {
  // Balances equation with the given medium and check mode, and waits for
  // the answer.
  async function show(page, equation, { medium = '', check = false } = {}) {
    await page.select('#medium', medium);
    const checked = await page.$eval('#check-mode', (box) => box.checked);
    if (checked !== check) await page.click('#check-mode');
    return balanceByClick(page, equation);
  }

  // Each bracket's two ends against the centres of the element symbols it
  // names: within 1.5 px horizontally, above (or below) the symbol and, when
  // the oxidation states are shown, above the state written over it.
  const bracketEnds = (page) => page.evaluate(() => {
    const svg = document.getElementById('bridge');
    const box = document.getElementById('equation-box').getBoundingClientRect();
    // Drawn, not merely in the document.
    if (getComputedStyle(svg).display === 'none') return [];
    return [...svg.querySelectorAll('g')].map((g) => {
      const d = g.querySelector('path').getAttribute('d');
      // Mx1,y1 Vy Hx2 Vy2, or over two lines Mx1,y1 Vy Hx M x,y Hx2 Vy2.
      const numbers = d.match(/-?[\d.]+/g).map(Number);
      const [x1, y1] = numbers;
      const [x2, y2] = numbers.slice(-2);
      const symbol = (key) => {
        const [term, el] = key.split(':');
        const span = document.querySelector(`#equation-box .el[data-term="${term}"][data-el="${el}"]`);
        const r = span.getBoundingClientRect();
        // The oxidation state over the symbol, as the style sheet sets it.
        const state = getComputedStyle(span, '::before');
        const stateHeight = state.content !== 'none' && state.content !== 'normal'
          ? parseFloat(state.fontSize) : 0;
        return { x: r.left + r.width / 2 - box.left, top: r.top - box.top - stateHeight,
                 bottom: r.bottom - box.top, el, term: Number(term) };
      };
      return { up: g.classList.contains('up'), x1, y1, x2, y2, from: symbol(g.dataset.from),
               to: symbol(g.dataset.to), label: g.querySelector('text').textContent };
    });
  });

  function assertBracketsOnSymbols(ends, label) {
    assert.ok(ends.length > 0, `no bracket ${label}`);
    for (const e of ends) {
      assert.ok(Math.abs(e.x1 - e.from.x) <= 1.5, `${label}: starts at ${e.x1}, ${e.from.el} at ${e.from.x}`);
      assert.ok(Math.abs(e.x2 - e.to.x) <= 1.5, `${label}: ends at ${e.x2}, ${e.to.el} at ${e.to.x}`);
      if (e.up) {
        assert.ok(e.y1 <= e.from.top && e.y1 >= e.from.top - 10, `${label}: starts above ${e.from.el}`);
        assert.ok(e.y2 <= e.to.top && e.y2 >= e.to.top - 10, `${label}: ends above ${e.to.el}`);
      } else {
        assert.ok(e.y1 >= e.from.bottom && e.y1 <= e.from.bottom + 6, `${label}: starts below ${e.from.el}`);
        assert.ok(e.y2 >= e.to.bottom && e.y2 <= e.to.bottom + 6, `${label}: ends below ${e.to.el}`);
      }
    }
  }

  // The 双线桥: which element of which term each bracket joins, and its label.
  const bridges = [
    { equation: 'KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O',
      want: [{ up: true, from: '1:Cl', to: '4:Cl', label: '失去 10×e⁻，化合价升高，被氧化' },
             { up: false, from: '0:Mn', to: '3:Mn', label: '得到 2×5e⁻，化合价降低，被还原' }] },
    { equation: 'Cu + HNO3 = Cu(NO3)2 + NO + H2O',
      want: [{ up: true, from: '0:Cu', to: '2:Cu', label: '失去 3×2e⁻，化合价升高，被氧化' },
             { up: false, from: '1:N', to: '3:N', label: '得到 2×3e⁻，化合价降低，被还原' }] },
    { equation: 'KClO3 + HCl = KCl + Cl2 + H2O',
      want: [{ up: true, from: '1:Cl', to: '3:Cl', label: '失去 5×e⁻，化合价升高，被氧化' },
             { up: false, from: '0:Cl', to: '3:Cl', label: '得到 5e⁻，化合价降低，被还原' }] },
  ];
  for (const [name, viewport] of [['desktop', DESKTOP], ['phone', PHONE]]) {
    it(`draws the electron-transfer brackets over the right symbols (${name})`, async () => {
      const { page, context, seen } = await openPage('', viewport);
      for (const b of bridges) {
        await show(page, b.equation);
        if (!(await page.$eval('#show-bridge', (box) => box.checked))) await page.click('#show-bridge');
        // Without and with the oxidation states over the symbols.
        for (const states of [false, true]) {
          if (states) await page.click('#show-states');
          const label = `${b.equation}${states ? ' with states' : ''}`;
          const ends = await bracketEnds(page);
          assertBracketsOnSymbols(ends, label);
          assert.deepEqual(ends.map((e) => ({ up: e.up, from: `${e.from.term}:${e.from.el}`,
                                              to: `${e.to.term}:${e.to.el}`, label: e.label })),
                           b.want, label);
          // Wrapped, not scrolled; every label whole inside the drawing.
          const fit = await page.evaluate(() => {
            const scroll = document.getElementById('equation-scroll');
            const svg = document.getElementById('bridge').getBoundingClientRect();
            return {
              scrolls: scroll.scrollWidth > scroll.clientWidth,
              clipped: [...document.querySelectorAll('#bridge text')].map((t) => t.getBoundingClientRect())
                .filter((r) => r.left < svg.left - 0.5 || r.right > svg.right + 0.5 || r.top < svg.top - 0.5)
                .length,
            };
          });
          assert.deepEqual(fit, { scrolls: false, clipped: 0 }, label);
        }
        await page.click('#show-states');
      }
      await viewShot(page, `web-bridge-${name}.png`);
      // The 单线桥: one arrow from the reducing to the oxidising element, with
      // the total electrons.
      await page.select('#bridge-form', 'single');
      await show(page, 'KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O');
      const single = await bracketEnds(page);
      assertBracketsOnSymbols(single, 'single');
      assert.deepEqual(single.map((e) => [`${e.from.term}:${e.from.el}`, `${e.to.term}:${e.to.el}`, e.label]),
                       [['1:Cl', '0:Mn', '10e⁻']]);
      // Oxidation states above the elements.
      await page.click('#show-states');
      const states = await page.$$eval('#equation-box.states .el[data-state]',
                                       (spans) => spans.map((s) => `${s.dataset.el}${s.dataset.state}`));
      assert.deepEqual(states.slice(0, 5), ['K+1', 'Mn+7', 'O-2', 'H+1', 'Cl-1']);
      await viewShot(page, `web-single-bridge-${name}.png`);
      assert.deepEqual(seen.errors, []);
      assert.deepEqual(seen.requests.filter((u) => !u.startsWith('file:')), []);
      // axe-core reads the style sheet itself, which the page's policy refuses
      // with a console error: checked last.
      assert.deepEqual(await axeViolations(page), []);
      await context.close();
    });
  }

  for (const [name, viewport] of [['desktop', DESKTOP], ['phone', PHONE]]) {
    it(`shows the working folded, each method under its heading (${name})`, async () => {
      const { page, context } = await openPage('', viewport);
      await show(page, 'KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O');
      assert.equal(await page.$eval('#steps', (d) => d.open), false);
      await page.click('#steps summary');
      const methods = await page.$$eval('#steps section.method', (sections) => sections.map((s) => ({
        heading: s.querySelector('h3')?.textContent, lines: [...s.querySelectorAll('li')].map((li) => li.textContent),
      })));
      const algebraic = methods.find((m) => m.heading === '待定系数法');
      assert.ok(algebraic, JSON.stringify(methods.map((m) => m.heading)));
      assert.equal(algebraic.lines.at(-1), '配平的化学方程式：2KMnO₄ + 16HCl = 2KCl + 2MnCl₂ + 5Cl₂ + 8H₂O');
      assert.ok(algebraic.lines.includes('由 Cl 的方程得 e = 5/2'));
      // One heading a method, none left as the JSON's name.
      assert.ok(methods.every((m) => m.heading && !/^[a-z-]+$/.test(m.heading)));
      assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
      await viewShot(page, `web-steps-${name}.png`);
      await context.close();
    });
  }

  for (const [name, viewport] of [['desktop', DESKTOP], ['phone', PHONE]]) {
    it(`fills the mass table as the command line computes it (${name})`, async () => {
      const equation = '2KMnO4 = K2MnO4 + MnO2 + O2';
      const cliRun = spawnSync(cli, ['--json', '--masses', '--given', 'KMnO4=31.6g', equation],
                               { encoding: 'utf8' });
      const cliMasses = JSON.parse(cliRun.stdout).masses;
      const { page, context } = await openPage('', viewport);
      await show(page, equation);
      const table = () => page.$$eval('#masses tbody tr', (rows) => rows.map((row) => ({
        mr: row.cells[1].textContent,
        total: row.cells[2].textContent,
        g: row.querySelector('input[data-kind="g"]').value,
        mol: row.querySelector('input[data-kind="mol"]').value,
      })));
      assert.deepEqual((await table()).map((r) => [r.mr, r.total.split('= ').at(-1)]),
                       cliMasses.map((m) => [String(m.relative_mass), String(m.total)]));
      // As a textbook sets it: coefficient × mass under each formula, and the
      // two sides' totals.
      const line = () => page.evaluate(() => ({
        under: [...document.querySelectorAll('#mass-line .mass-term')].map((t) => [
          t.querySelector('.formula').textContent, t.querySelector('.mass').textContent]),
        sums: document.getElementById('mass-sums').textContent,
      }));
      assert.deepEqual(await line(), {
        under: [['2KMnO4', '2×158=316'], ['K2MnO4', '197'], ['MnO2', '87'], ['O2', '32']],
        sums: '反应物总质量 316，生成物总质量 197 + 87 + 32 = 316，两边相等（质量守恒）。',
      });
      await page.type('#masses tbody tr:first-child input[data-kind="g"]', '31.6');
      const filled = await table();
      assert.deepEqual(filled.slice(1).map((r) => [Number(r.g), Number(r.mol)]),
                       cliMasses.slice(1).map((m) => [m.grams, m.moles]));
      assert.equal(filled[0].mol, '0.2');
      // Neither the line nor the table scrolls sideways.
      assert.deepEqual(await page.evaluate(() => [document.documentElement.scrollWidth <= innerWidth,
        document.querySelector('.table-scroll').scrollWidth <= document.querySelector('.table-scroll').clientWidth]),
      [true, true]);
      await viewShot(page, `web-masses-${name}.png`);
      // IUPAC masses on the switch; the sides still agree, in exact decimals.
      await page.click('#iupac');
      assert.equal((await table())[0].mr, '158.032');
      assert.match((await line()).sums, /反应物总质量 316\.064，生成物总质量 .* = 316\.064，/);
      await context.close();
    });
  }

  it('checks typed coefficients without showing the answer until asked', async () => {
    const { page, context } = await openPage();
    const cases = [
      ['C + O2 = CO2', 'correct', '正确'],
      ['4H2 + 2O2 = 4H2O', 'not_lowest', '已配平，但系数不是最简整数比（各系数都能被 2 整除）'],
      ['H2 + O2 = 2H2O', 'unbalanced', '未配平：H 左边 2，右边 4'],
      ['MnO4^- + Fe^2+ + 8H^+ = Mn^2+ + Fe^3+ + 4H2O', 'unbalanced', '未配平：电荷 左边 +9，右边 +5'],
    ];
    for (const [equation, verdict, text] of cases) {
      await show(page, equation, { check: true });
      const shown = await page.evaluate(() => ({
        verdict: document.getElementById('verdict').dataset.verdict,
        text: document.getElementById('verdict').textContent,
        answerHidden: document.getElementById('answer').hidden,
      }));
      assert.deepEqual(shown, { verdict, text, answerHidden: verdict !== 'correct' }, equation);
    }
    await viewShot(page, 'web-check-desktop.png');
    // 360 px wide without a phone's emulation, which would reload the page.
    await page.setViewport({ width: 360, height: 740, deviceScaleFactor: 2 });
    await viewShot(page, 'web-check-phone.png');
    await page.setViewport(DESKTOP);
    await page.click('#reveal');
    assert.equal(await page.$eval('#answer', (a) => a.hidden), false);
    assert.equal((await readResult(page)).text, 'MnO4^- + 5Fe^2+ + 8H^+ = Mn^2+ + 5Fe^3+ + 4H2O');
    assert.deepEqual(await axeViolations(page), []);
    await context.close();
  });

  it('completes an equation in the chosen medium', async () => {
    const { page, context } = await openPage();
    const shown = await show(page, 'MnO4^- + Fe^2+ = Mn^2+ + Fe^3+', { medium: 'acid' });
    assert.equal(shown.code, '0');
    const added = await page.$$eval('#rendered .term.added', (terms) => terms.map((t) => t.textContent));
    assert.deepEqual(added, ['8H+', '4H2O']);
    await viewShot(page, 'web-medium-desktop.png');
    // The same at phone width.
    await page.setViewport(PHONE);
    await show(page, 'MnO4^- + Fe^2+ = Mn^2+ + Fe^3+', { medium: 'acid' });
    await viewShot(page, 'web-medium-phone.png');
    await context.close();
  });
});
