// The Varnex page: reads the equation, asks the WebAssembly balancer for its
// JSON answer and shows it. Typed or addressed text only ever reaches the page
// as textContent, never as markup.
'use strict';

(function () {
  const TEXTS = VarnexTexts.table;

  const $ = (id) => document.getElementById(id);
  const input = $('equation');
  const result = $('result');
  const rendered = $('rendered');
  const marked = $('marked');
  const explanation = $('explanation');
  const copyButton = $('copy');
  const copyStatus = $('copy-status');
  const figure = $('figure');
  const equationBox = $('equation-box');
  const bridge = $('bridge');
  const bridgeText = $('bridge-text');
  const steps = $('steps');
  const stepsBody = $('steps-body');
  const massBox = $('mass-box');
  const massBody = document.querySelector('#masses tbody');
  const massLine = $('mass-line');
  const massSums = $('mass-sums');
  const verdictBox = $('verdict-box');
  const verdict = $('verdict');
  const answerSection = $('answer');

  let language = VarnexTexts.language;
  let balanceJson = null;  // the WebAssembly functions, once loaded
  let stepsJson = null;
  let lastAsked = null;    // the equation and medium of the last answer
  let pending = null;      // an equation asked for before it was loaded
  let lastAnswer = null;   // the last answer shown, redrawn on a language switch

  function applyLanguage() {
    VarnexTexts.apply(language);
    copyStatus.textContent = '';
  }

  function clearNode(node) {
    node.replaceChildren();
    node.hidden = true;
  }

  function clearAnswer() {
    result.textContent = '';
    result.classList.remove('error');
    delete result.dataset.code;
    rendered.replaceChildren();
    figure.hidden = true;
    bridge.replaceChildren();
    bridge.toggleAttribute('hidden', true);  // an SVG element has no .hidden
    clearNode(bridgeText);
    clearNode(marked);
    clearNode(explanation);
    stepsBody.replaceChildren();
    steps.hidden = true;
    steps.open = false;
    massBody.replaceChildren();
    massBox.hidden = true;
    verdictBox.hidden = true;
    answerSection.hidden = false;
    copyStatus.textContent = '';
    copyButton.disabled = true;
    lastAnswer = null;
  }

  // --- Showing an answer ---

  function append(parent, tag, text) {
    const node = tag ? document.createElement(tag) : document.createTextNode(text);
    if (tag) node.textContent = text;
    parent.appendChild(node);
    return node;
  }

  // The balanced equation from "terms" and "coefficients"; false when the
  // answer does not carry them. Terms with a coefficient of 0 (in one of the
  // independent balancings of a family) are left out.
  function renderTerms(parent, terms, coefficients) {
    if (!Array.isArray(terms) || terms.length === 0) return false;
    let side = null;
    terms.forEach((term, index) => {
      if (!term || typeof term.text !== 'string') return;
      const coefficient = Array.isArray(coefficients) ? String(coefficients[index] ?? '') : '';
      if (coefficient === '0') return;
      if (side !== null) append(parent, null, term.side !== side ? ' = ' : ' + ');
      side = term.side;
      if (coefficient && coefficient !== '1') append(parent, null, coefficient);
      // "read_as" has the sub- and superscripts; else the term as typed.
      append(parent, null, typeof term.read_as === 'string' ? term.read_as : term.text);
    });
    return side !== null;
  }

  // A formula in Unicode (H₂O, Fe³⁺, CuSO₄·5H₂O) as markup: element symbols
  // in spans that carry their oxidation state, counts in <sub>, charges in
  // <sup>.
  const SUB = '₀₁₂₃₄₅₆₇₈₉';
  const SUP = '⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻';
  function renderFormula(parent, text, termIndex, states) {
    const seen = new Map();
    const chars = Array.from(text);
    let run = null;
    let runKind = '';
    const flush = () => { run = null; runKind = ''; };
    for (let i = 0; i < chars.length; i++) {
      const c = chars[i];
      if (c >= 'A' && c <= 'Z') {
        let symbol = c;
        while (i + 1 < chars.length && chars[i + 1] >= 'a' && chars[i + 1] <= 'z') symbol += chars[++i];
        const span = append(parent, 'span', symbol);
        span.className = 'el';
        span.dataset.term = String(termIndex);
        span.dataset.el = symbol;
        const list = (states || []).filter((s) => s && s.element === symbol);
        if (list.length) {
          const k = seen.get(symbol) || 0;
          span.dataset.state = list[Math.min(k, list.length - 1)].state;
          seen.set(symbol, k + 1);
        }
        flush();
        continue;
      }
      const kind = SUB.includes(c) ? 'sub' : SUP.includes(c) ? 'sup' : 'text';
      if (kind !== runKind) {
        run = kind === 'text' ? append(parent, 'span', '') : append(parent, kind, '');
        runKind = kind;
      }
      run.textContent += kind === 'sub' ? String(SUB.indexOf(c))
        : kind === 'sup' ? ('0123456789+−'[SUP.indexOf(c)]) : c;
    }
  }

  // The balanced equation, typeset: coefficients, formulas with sub- and
  // superscripts, oxidation states ready above the elements.
  function showRendering(answer) {
    if (answer.code !== 0 || !Array.isArray(answer.terms)) return;
    const coefficients = Array.isArray(answer.coefficients) ? answer.coefficients : [];
    // The arrow as typed (→, ⇌, =点燃=) from "display", where terms and
    // separators alternate between spaces.
    const reactants = answer.terms.filter((t) => t && t.side === 'left').length;
    const tokens = typeof answer.display === 'string' ? answer.display.split(' ') : [];
    const arrow = tokens.length === 2 * answer.terms.length - 1 && reactants > 0
      ? tokens[2 * reactants - 1] : '=';
    // Each term with the operator after it is one unbreakable group; the
    // equation wraps only at the space that follows an operator.
    let side = null;
    let group = null;
    answer.terms.forEach((term, index) => {
      if (!term || typeof term.read_as !== 'string') return;
      const coefficient = String(coefficients[index] ?? '');
      if (coefficient === '0') return;
      if (side !== null && term.side === side) {
        append(group, 'span', ' +').className = 'plus';
      } else if (side !== null && typeof answer.condition === 'string' && answer.condition) {
        // A condition typed over the arrow is set small above it, as textbooks print it.
        const separator = append(group, 'span', ' ');
        separator.className = 'arrow';
        const over = append(separator, 'span', '');
        over.className = 'over';
        append(over, 'span', answer.condition).className = 'condition';
        append(over, 'span', arrow);
      } else if (side !== null) {
        append(group, 'span', ` ${arrow}`).className = 'arrow';
      }
      if (side !== null) append(rendered, 'span', ' ').className = 'gap';
      side = term.side;
      group = append(rendered, 'span', '');
      group.className = 'group';
      const box = append(group, 'span', '');
      box.className = term.added ? 'term added' : 'term';
      if (coefficient && coefficient !== '1') append(box, 'span', coefficient).className = 'coef';
      renderFormula(box, term.read_as, index, term.oxidation_states);
    });
    if (side === null) return;
    figure.hidden = false;
    $('bridge-form-label').hidden = !$('show-bridge').checked;
    const hasBridge = Array.isArray(answer.bridge) && answer.bridge.length > 0;
    $('show-bridge').disabled = !hasBridge;
  }

  // --- The electron-transfer diagram ---

  function elementSpan(term, symbol) {
    return equationBox.querySelector(`.el[data-term="${term}"][data-el="${symbol}"]`);
  }

  let drawnSize = null;  // the equation box's size when the brackets were drawn

  function drawBridge() {
    drawnSize = null;
    bridge.replaceChildren();
    const answer = lastAnswer;
    const show = $('show-bridge').checked && answer && Array.isArray(answer.bridge) &&
      answer.bridge.length > 0;
    equationBox.classList.toggle('with-bridge', !!show);
    const single = $('bridge-form').value === 'single';
    equationBox.classList.toggle('single', !!show && single);
    // Unseen while the equation is measured: the drawing takes the size of
    // the equation, not the other way round.
    bridge.toggleAttribute('hidden', true);
    bridgeText.hidden = !show;
    if (!show) return;
    const texts = TEXTS[language];
    const plan = VarnexBridge.plan(answer, single, texts, language, elementSpan);
    // The oxidation states stand above the symbols at half their size.
    const statesHeight = $('show-states').checked
      ? Math.ceil(parseFloat(getComputedStyle(rendered).fontSize) * 0.5) + 6 : 0;
    const up = plan.brackets.filter((b) => b.up).length;
    const room = VarnexBridge.room(up, plan.brackets.length - up, statesHeight,
                                   equationBox.clientWidth < 260 ? 2 : 1);
    // Each line of the equation gets the room its brackets need (page.css).
    equationBox.style.setProperty('--room-up', `${room.up}px`);
    equationBox.style.setProperty('--room-down', `${room.down}px`);
    const box = equationBox.getBoundingClientRect();
    drawnSize = { width: box.width, height: box.height };
    VarnexBridge.draw(bridge, box, { width: equationBox.scrollWidth, height: equationBox.scrollHeight },
                      plan.brackets, statesHeight);
    bridgeText.textContent = plan.description.join(texts.separator);
  }

  function updateFigure() {
    equationBox.classList.toggle('states', $('show-states').checked);
    $('bridge-form-label').hidden = !$('show-bridge').checked;
    drawBridge();
  }

  // --- The working ---

  // The working is asked for when it is first opened (or printed), not with
  // every answer: most answers are read without it.
  let stepsShown = null;  // the answer whose working stepsBody holds

  function fillSteps() {
    if (!lastAnswer || stepsShown === lastAnswer || !stepsJson || steps.hidden) return;
    stepsShown = lastAnswer;
    let blocks = [];
    try {
      blocks = JSON.parse(call(stepsJson, lastAsked)).steps;
    } catch (e) {
      blocks = [];
    }
    if (!Array.isArray(blocks)) return;
    const texts = TEXTS[language];
    for (const block of blocks) {
      const section = append(stepsBody, 'section', '');
      section.className = 'method';
      append(section, 'h3', texts.methods[block.method] || block.method);
      const list = append(section, 'ol', '');
      let number = 0;
      for (const line of block.lines || []) {
        const item = append(list, 'li', line.trim());
        // Indented lines (one equation per element) belong to the step above.
        if (line.startsWith('  ')) {
          item.className = 'sub';
        } else {
          item.value = ++number;
        }
      }
    }
  }

  // --- Masses and amounts ---

  let massSource = null;  // the amount typed: { row, kind: 'g' | 'mol', value, text }

  function round(value) {
    if (!Number.isFinite(value)) return '';
    if (value === 0) return '0';
    const digits = Math.abs(value) >= 1 ? 4 : 3;
    let text = Number(value.toPrecision(Math.max(digits, Math.ceil(Math.log10(Math.abs(value))) + 2))).toString();
    if (text.includes('e')) text = value.toPrecision(3);
    return text;
  }

  function massRows(answer) {
    return ($('iupac').checked ? answer.masses_iupac : answer.masses) || [];
  }

  // A term's formula alone, without its state or gas mark.
  function bareFormula(term, fallback) {
    return term && typeof term.read_as === 'string'
      ? term.read_as.replace(/\s*[↑↓]$/, '').replace(/\s*\((s|l|g|aq|稀|浓)\)$/, '') : fallback;
  }

  // A sum of decimals written as the command line writes them, without the
  // binary rounding of floating point (316.064 + 583.328, not 899.3919999).
  function decimalSum(values) {
    const places = Math.max(0, ...values.map((v) => (String(v).split('.')[1] || '').length));
    const scale = 10 ** places;
    return String(values.reduce((sum, v) => sum + Math.round(Number(v) * scale), 0) / scale);
  }

  // The masses as a textbook sets them under the equation: each formula with
  // its coefficient × relative formula mass beneath it, then the two sides'
  // totals, which agree.
  function showMassLine(answer, rows) {
    massLine.replaceChildren();
    massSums.textContent = '';
    const texts = TEXTS[language];
    const coefficients = Array.isArray(answer.coefficients) ? answer.coefficients : [];
    const byTerm = new Map(rows.map((row) => [row.index, row]));
    const totals = { left: [], right: [] };
    let side = null;
    (answer.terms || []).forEach((term, index) => {
      const coefficient = String(coefficients[index] ?? '');
      if (!term || coefficient === '0') return;
      if (side !== null) {
        const op = append(massLine, 'span', '');
        op.className = 'mass-op';
        append(op, 'span', term.side !== side ? '=' : '+');
      }
      side = term.side;
      const column = append(massLine, 'span', '');
      column.className = 'mass-term';
      const formula = append(column, 'span', '');
      formula.className = 'formula';
      if (coefficient && coefficient !== '1') append(formula, 'span', coefficient);
      renderFormula(formula, bareFormula(term, term.text), -1, []);
      const row = byTerm.get(index);
      const known = row && row.total !== null;
      append(column, 'span', !known ? texts.noMass
        : coefficient === '1' || coefficient === '' ? String(row.total)
          : `${coefficient}×${row.relative_mass}=${row.total}`).className = 'mass';
      if (known && totals[term.side]) totals[term.side].push(row.total);
    });
    const sideText = (list) => (list.length > 1 ? `${list.join(' + ')} = ` : '') + decimalSum(list);
    if (totals.left.length && totals.right.length) {
      massSums.textContent = texts.massSides(sideText(totals.left), sideText(totals.right));
    }
  }

  function showMasses(answer) {
    massBody.replaceChildren();
    const rows = massRows(answer);
    if (!Array.isArray(rows) || rows.length === 0) return;
    const texts = TEXTS[language];
    showMassLine(answer, rows);
    rows.forEach((row, index) => {
      const tr = append(massBody, 'tr', '');
      const name = append(tr, 'th', '');
      name.scope = 'row';
      renderFormula(name, bareFormula((answer.terms || [])[row.index], row.term), -1, []);
      append(tr, 'td', row.relative_mass === null ? texts.noMass : String(row.relative_mass));
      const coefficient = String(row.coefficient);
      append(tr, 'td', row.total === null ? texts.noMass
        : (coefficient === '1' ? '' : `${coefficient}×${row.relative_mass} = `) + String(row.total));
      for (const kind of ['g', 'mol']) {
        const cell = append(tr, 'td', '');
        const input = append(cell, 'input', '');
        input.type = 'text';
        input.inputMode = 'decimal';
        input.className = 'amount';
        input.dataset.row = String(index);
        input.dataset.kind = kind;
        input.setAttribute('aria-label', kind === 'g' ? texts.gramsOf(row.term) : texts.molesOf(row.term));
        if (kind === 'g' && row.relative_mass === null) input.disabled = true;
        input.addEventListener('input', () => {
          const value = Number(input.value.replace(',', '.'));
          massSource = input.value.trim() && Number.isFinite(value)
            ? { row: index, kind, value, text: input.value } : null;
          fillMasses(input);
        });
        // Redrawn (other masses, other language): the amount typed stays.
        if (massSource && massSource.row === index && massSource.kind === kind) input.value = massSource.text;
      }
    });
    massBox.hidden = false;
    fillMasses(null);
  }

  function fillMasses(typedInto) {
    const rows = lastAnswer ? massRows(lastAnswer) : [];
    const inputs = massBody.querySelectorAll('input.amount');
    let moles = null;
    if (massSource && rows[massSource.row]) {
      const source = rows[massSource.row];
      const perCoefficient = massSource.kind === 'mol' ? massSource.value
        : massSource.value / Number(source.relative_mass);
      moles = perCoefficient / Number(source.coefficient);
    }
    for (const input of inputs) {
      if (input === typedInto) continue;
      const row = rows[Number(input.dataset.row)];
      if (moles === null || !row) {
        if (!massSource || Number(input.dataset.row) !== massSource.row || input.dataset.kind !== massSource.kind) input.value = '';
        continue;
      }
      const n = moles * Number(row.coefficient);
      const isSource = Number(input.dataset.row) === massSource.row && input.dataset.kind === massSource.kind;
      if (isSource) continue;
      input.value = input.dataset.kind === 'mol' ? round(n)
        : row.relative_mass === null ? '' : round(n * Number(row.relative_mass));
    }
  }

  // --- Check mode ---

  function showVerdict(answer) {
    if (!$('check-mode').checked || !answer.check) return false;
    verdictBox.hidden = false;
    verdict.textContent = answer.check_text || answer.check.verdict;
    verdict.dataset.verdict = answer.check.verdict;
    $('reveal').hidden = answer.check.verdict === 'correct' || answer.check.verdict === 'unreadable';
    answerSection.hidden = answer.check.verdict !== 'correct';
    return true;
  }

  // The equation as typed with the character at the 1-based column marked.
  function showMarked(answer) {
    const column = answer.column;
    if (answer.code === 0 || !Number.isInteger(column) || column < 1) return;
    const typed = typeof answer.equation === 'string' ? answer.equation : input.value;
    const characters = Array.from(typed);
    const at = column - 1;
    append(marked, null, TEXTS[language].markedLabel(column));
    const code = append(marked, 'code', '');
    append(code, null, characters.slice(0, at).join(''));
    // A column just past the end marks the missing character with a space.
    append(code, 'mark', at < characters.length ? characters[at] : '\u00a0');
    append(code, null, characters.slice(at + 1).join(''));
    marked.hidden = false;
  }

  function showExplanation(answer) {
    if (typeof answer.explanation === 'string' && answer.explanation) {
      for (const line of answer.explanation.split('\n')) {
        if (line) append(explanation, 'p', line);
      }
    }
    // The explanation names the independent reactions of a family; without
    // it they are drawn from "family".
    if (explanation.childNodes.length === 0 && Array.isArray(answer.family) &&
        answer.family.length > 1) {
      append(explanation, 'p', TEXTS[language].family);
      const list = append(explanation, 'ol', '');
      for (const coefficients of answer.family) {
        const item = append(list, 'li', '');
        if (!renderTerms(item, answer.terms, coefficients)) {
          item.textContent = Array.isArray(coefficients) ? coefficients.join(' : ') : '';
        }
      }
    }
    explanation.hidden = explanation.childNodes.length === 0;
  }

  // Shows an answer; again (the same equation in the other language) keeps
  // what the student opened, revealed and typed.
  function showAnswer(answer, again = false) {
    const kept = { stepsOpen: steps.open, revealed: !verdictBox.hidden && !answerSection.hidden };
    clearAnswer();
    if (!again) massSource = null;
    lastAnswer = answer;
    result.dataset.code = String(answer.code);
    if (answer.code === 0 && typeof answer.result === 'string') {
      result.textContent = answer.result;
    } else if (answer.code > 0 && typeof answer.message === 'string') {
      result.textContent = answer.message;
      result.classList.add('error');
    } else {
      result.textContent = TEXTS[language].failed;
      result.classList.add('error');
    }
    copyButton.disabled = false;
    showRendering(answer);
    showMarked(answer);
    showExplanation(answer);
    stepsShown = null;
    steps.hidden = answer.code !== 0;
    showMasses(answer);
    // The figure's drawing last: the page is then laid out once, with all of
    // the answer in it.
    if (!figure.hidden) updateFigure();
    showVerdict(answer);
    if (again) {
      steps.open = kept.stepsOpen && !steps.hidden;
      if (steps.open) fillSteps();
      if (kept.revealed && !verdictBox.hidden) reveal();
    }
  }

  // --- Balancing and the address ---

  // Calls a WebAssembly entry with the equation (passed with its length, so
  // that a NUL in the text does not cut it short), the language and the
  // medium.
  function call(entry, { equation, medium }) {
    return entry(equation, language === 'en' ? 1 : 0, medium);
  }

  function ask(equation, medium = Math.max(['', 'acid', 'base', 'neutral'].indexOf($('medium').value), 0)) {
    lastAsked = { equation, medium };
    let answer;
    try {
      answer = JSON.parse(call(balanceJson, lastAsked));
    } catch (e) {
      answer = { code: -1 };
    }
    if (!answer || typeof answer !== 'object') answer = { code: -1 };
    return answer;
  }

  function writeAddress(equation) {
    const hash = equation ? '#' + encodeURIComponent(equation) : '';
    if (location.hash === hash) return;
    try {
      history.replaceState(null, '', hash || location.pathname + location.search);
    } catch (e) {
      location.hash = hash;
    }
  }

  function readAddress() {
    const hash = location.hash.slice(1);
    try {
      return decodeURIComponent(hash);
    } catch (e) {
      return hash;  // not valid percent-encoding: the text as it stands
    }
  }

  function balance() {
    const equation = input.value;
    writeAddress(equation);
    if (!balanceJson) {
      pending = equation;
      clearAnswer();
      result.textContent = TEXTS[language].loading;
      return;
    }
    // Marks for measuring: the time of each answer; for the first, when the
    // balancer answered, when the page had built it, and when it was painted
    // (a task queued from the next frame runs after that frame's paint).
    const start = performance.now();
    const answer = ask(equation);
    const first = !performance.getEntriesByName('varnex-first-answer').length;
    if (first) performance.mark('varnex-first-balanced');
    showAnswer(answer);
    performance.measure('varnex-answer', { start });
    if (first) {
      performance.mark('varnex-first-answer');
      requestAnimationFrame(() => setTimeout(() => performance.mark('varnex-first-paint')));
    }
  }

  function reset() {
    input.value = '';
    writeAddress('');
    clearAnswer();
    input.focus();
  }

  async function copyResult() {
    const text = result.textContent;
    let copied = false;
    try {
      await navigator.clipboard.writeText(text);
      copied = true;
    } catch (e) {
      // No clipboard permission (e.g. an insecure host): copy the selection.
      const range = document.createRange();
      range.selectNodeContents(result);
      const selection = getSelection();
      selection.removeAllRanges();
      selection.addRange(range);
      try {
        copied = document.execCommand('copy');
      } catch (e2) {
        copied = false;
      }
    }
    copyStatus.textContent = TEXTS[language][copied ? 'copied' : 'copyFailed'];
  }

  $('form').addEventListener('submit', (event) => {
    event.preventDefault();
    balance();
  });
  $('reset').addEventListener('click', reset);
  // Filled before it opens (a click, or Enter or Space on the summary).
  steps.querySelector('summary').addEventListener('click', fillSteps);
  steps.addEventListener('toggle', () => { if (steps.open) fillSteps(); });
  for (const id of ['show-states', 'show-bridge', 'bridge-form']) {
    $(id).addEventListener('change', updateFigure);
  }
  $('iupac').addEventListener('change', () => {
    if (lastAnswer) showMasses(lastAnswer);
  });
  $('medium').addEventListener('change', () => {
    if (input.value) balance();
  });
  $('check-mode').addEventListener('change', () => {
    if (input.value) balance();
  });
  function reveal() {
    answerSection.hidden = false;
    $('reveal').hidden = true;
    updateFigure();
  }
  $('reveal').addEventListener('click', reveal);
  // A printed page shows the working unfolded.
  let openForPrint = false;
  window.addEventListener('beforeprint', () => {
    fillSteps();
    openForPrint = !steps.open;
    steps.open = true;
  });
  window.addEventListener('afterprint', () => {
    if (openForPrint) steps.open = false;
  });
  // The brackets follow the symbols when the layout changes (not when the
  // box has the size they were just drawn at).
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(([entry]) => {
      if (figure.hidden) return;
      const size = entry.borderBoxSize && entry.borderBoxSize[0];
      if (drawnSize && size && size.inlineSize === drawnSize.width &&
          size.blockSize === drawnSize.height) return;
      drawBridge();
    }).observe(equationBox);
  }
  copyButton.addEventListener('click', copyResult);
  $('lang').addEventListener('click', () => {
    language = language === 'en' ? 'zh' : 'en';
    VarnexTexts.remember(language);
    applyLanguage();
    // The answer on show, in the other language; text typed since stays unasked.
    if (lastAnswer && lastAsked && balanceJson) showAnswer(ask(lastAsked.equation, lastAsked.medium), true);
  });
  for (const example of document.querySelectorAll('.example')) {
    example.addEventListener('click', () => {
      input.value = example.textContent;
      balance();
      input.focus();
    });
  }
  window.addEventListener('hashchange', () => {
    const equation = readAddress();
    if (equation !== input.value) {
      input.value = equation;
      balance();
    }
  });

  const addressed = readAddress();
  if (addressed) {
    input.value = addressed;
    balance();
  }

  const loadFailed = () => {
    result.textContent = TEXTS[language].loadFailed;
    result.classList.add('error');
  };
  if (typeof createVarnex !== 'function') {
    loadFailed();  // varnex.js is missing or was refused
    return;
  }
  // With no equation to answer yet, one balancing while the page is idle
  // readies the WebAssembly (the browser compiles each of its functions on
  // the first call), so that the first equation typed is answered at once.
  function warmUp() {
    const whenIdle = window.requestIdleCallback || ((task) => setTimeout(task, 50));
    whenIdle(() => {
      if (lastAnswer) return;
      const example = { equation: 'KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O', medium: 0 };
      try {
        call(balanceJson, example);
        call(stepsJson, example);
      } catch (e) {
        // Only a warm-up: the first real answer reports any failure.
      }
    });
  }

  createVarnex({ onAbort: loadFailed }).then((module) => {
    performance.mark('varnex-ready');  // for measuring the load time
    balanceJson = module.textEntry('varnex_teach_json');
    stepsJson = module.textEntry('varnex_steps_json');
    if (pending !== null) {
      pending = null;
      balance();
    } else {
      warmUp();
    }
    document.body.dataset.ready = 'true';
  }, loadFailed);
})();
