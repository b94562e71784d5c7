// The Varnex page: reads the equation, asks the WebAssembly balancer for its
// JSON answer and shows it. Typed or addressed text only ever reaches the page
// as textContent, never as markup.
'use strict';

(function () {
  const TEXTS = {
    zh: {
      title: '化学方程式配平',
      label: '化学方程式',
      hint: '例如 KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O；离子写作 Fe^3+、MnO4^-，电子写作 e-。按 Enter 或“配平”。',
      balance: '配平',
      reset: '重置',
      answer: '结果',
      copy: '复制',
      copied: '已复制到剪贴板。',
      copyFailed: '无法复制；请选中结果后手动复制。',
      examples: '示例',
      footer: '在浏览器中离线运行：方程式不会离开这台计算机。',
      switchTo: 'English',
      switchLabel: 'Switch to English',
      loading: '正在加载…',
      failed: '出现内部错误，无法配平这个方程式。',
      loadFailed: '无法加载配平程序。',
      markedLabel: (column) => `第 ${column} 个字符有误：`,
      family: '彼此独立的配平方式：',
      pageTitle: 'Varnex 化学方程式配平',
      medium: '介质',
      mediumNone: '不补充',
      mediumAcid: '酸性（补 H⁺、H₂O）',
      mediumBase: '碱性（补 OH⁻、H₂O）',
      mediumNeutral: '中性（补 H₂O）',
      checkMode: '检查我写的系数',
      verdictHeading: '检查结果',
      reveal: '显示答案',
      showStates: '标出化合价',
      showBridge: '电子转移',
      bridgeForm: '画法',
      doubleBridge: '双线桥',
      singleBridge: '单线桥',
      stepsHeading: '配平步骤',
      massesHeading: '化学方程式计算',
      iupac: '用 IUPAC 标准原子量',
      massesCaption: '输入任一物质的质量或物质的量，其余按比例算出。',
      substance: '物质',
      mr: '相对分子质量',
      ratio: '质量比',
      grams: '质量 m / g',
      moles: '物质的量 n / mol',
      gramsOf: (f) => `${f} 的质量（g）`,
      molesOf: (f) => `${f} 的物质的量（mol）`,
      methods: { algebraic: '待定系数法', 'oxidation-number': '化合价升降法', 'half-reaction': '离子-电子法（半反应法）' },
      lose: (n) => `失去 ${n}，化合价升高，被氧化`,
      gain: (n) => `得到 ${n}，化合价降低，被还原`,
      transfer: (n) => `转移 ${n}`,
      change: (el, from, to) => `${el}：${from} → ${to}`,
      separator: '；',
      noMass: '—',
    },
    en: {
      title: 'Chemical equation balancer',
      label: 'Chemical equation',
      hint: 'For example KMnO4 + HCl = KCl + MnCl2 + Cl2 + H2O; ions as Fe^3+ or MnO4^-, an electron as e-. Then Enter or “Balance”.',
      balance: 'Balance',
      reset: 'Reset',
      answer: 'Result',
      copy: 'Copy',
      copied: 'Copied to the clipboard.',
      copyFailed: 'Could not copy; select the result and copy it by hand.',
      examples: 'Examples',
      footer: 'Runs offline in your browser: the equation never leaves this computer.',
      switchTo: '中文',
      switchLabel: '切换到中文',
      loading: 'Loading…',
      failed: 'An internal error stopped the balancing of this equation.',
      loadFailed: 'The balancer could not be loaded.',
      markedLabel: (column) => `Character ${column} is wrong: `,
      family: 'Independent balancings:',
      pageTitle: 'Varnex chemical equation balancer',
      medium: 'Medium',
      mediumNone: 'None',
      mediumAcid: 'Acidic (adds H⁺, H₂O)',
      mediumBase: 'Basic (adds OH⁻, H₂O)',
      mediumNeutral: 'Neutral (adds H₂O)',
      checkMode: 'Check my coefficients',
      verdictHeading: 'Check',
      reveal: 'Show the answer',
      showStates: 'Oxidation states',
      showBridge: 'Electron transfer',
      bridgeForm: 'Diagram',
      doubleBridge: 'Double bridge',
      singleBridge: 'Single bridge',
      stepsHeading: 'Working, step by step',
      massesHeading: 'Masses and amounts',
      iupac: 'IUPAC standard atomic weights',
      massesCaption: 'Type the mass or amount of any substance; the others follow by proportion.',
      substance: 'Substance',
      mr: 'Relative formula mass',
      ratio: 'Mass ratio',
      grams: 'Mass m / g',
      moles: 'Amount n / mol',
      gramsOf: (f) => `Mass of ${f} (g)`,
      molesOf: (f) => `Amount of ${f} (mol)`,
      methods: { algebraic: 'Algebraic method', 'oxidation-number': 'Oxidation-number method', 'half-reaction': 'Half-reaction method' },
      lose: (n) => `loses ${n}, oxidised`,
      gain: (n) => `gains ${n}, reduced`,
      transfer: (n) => `${n} transferred`,
      change: (el, from, to) => `${el}: ${from} → ${to}`,
      separator: '; ',
      noMass: '—',
    },
  };
  const LANGUAGE_KEY = 'varnex-language';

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
  const verdictBox = $('verdict-box');
  const verdict = $('verdict');
  const answerSection = $('answer');

  let language = readLanguage();
  let balanceJson = null;  // the WebAssembly function, once loaded
  let pending = null;      // an equation asked for before it was loaded
  let lastAnswer = null;   // the last answer shown, redrawn on a language switch
  let lastEquation = '';   // the equation of the last answer asked for

  function readLanguage() {
    try {
      return localStorage.getItem(LANGUAGE_KEY) === 'en' ? 'en' : 'zh';
    } catch (e) {
      return 'zh';  // storage refused (privacy settings): Chinese, not remembered
    }
  }

  function applyLanguage() {
    const texts = TEXTS[language];
    document.documentElement.lang = language === 'en' ? 'en' : 'zh-CN';
    document.title = texts.pageTitle;
    for (const element of document.querySelectorAll('[data-text]')) {
      element.textContent = texts[element.dataset.text];
    }
    const switcher = $('lang');
    switcher.textContent = texts.switchTo;
    switcher.lang = language === 'en' ? 'zh-CN' : 'en';
    switcher.setAttribute('aria-label', texts.switchLabel);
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
    let side = null;
    answer.terms.forEach((term, index) => {
      if (!term || typeof term.read_as !== 'string') return;
      const coefficient = String(coefficients[index] ?? '');
      if (coefficient === '0') return;
      if (side !== null && term.side === side) {
        append(rendered, 'span', ' + ').className = 'plus';
      } else if (side !== null && typeof answer.condition === 'string' && answer.condition) {
        // A condition typed over the arrow is set small above it, as textbooks print it.
        const separator = append(rendered, 'span', ' ');
        separator.className = 'arrow';
        const over = append(separator, 'span', '');
        over.className = 'over';
        append(over, 'span', answer.condition).className = 'condition';
        append(over, 'span', arrow);
        append(separator, null, ' ');
      } else if (side !== null) {
        append(rendered, 'span', ` ${arrow} `).className = 'arrow';
      }
      side = term.side;
      const box = append(rendered, 'span', '');
      box.className = term.added ? 'term added' : 'term';
      if (coefficient && coefficient !== '1') append(box, 'span', coefficient).className = 'coef';
      renderFormula(box, term.read_as, index, term.oxidation_states);
    });
    if (side === null) return;
    figure.hidden = false;
    $('bridge-form-label').hidden = !$('show-bridge').checked;
    const hasBridge = Array.isArray(answer.bridge) && answer.bridge.length > 0;
    $('show-bridge').disabled = !hasBridge;
    updateFigure();
  }

  // --- The electron-transfer diagram ---

  function elementSpan(term, symbol) {
    return equationBox.querySelector(`.el[data-term="${term}"][data-el="${symbol}"]`);
  }

  function drawBridge() {
    bridge.replaceChildren();
    const answer = lastAnswer;
    const show = $('show-bridge').checked && answer && Array.isArray(answer.bridge) &&
      answer.bridge.length > 0;
    equationBox.classList.toggle('with-bridge', !!show);
    const single = $('bridge-form').value === 'single';
    equationBox.classList.toggle('single', !!show && single);
    bridge.toggleAttribute('hidden', !show);
    bridgeText.hidden = !show;
    if (!show) return;
    const texts = TEXTS[language];
    const box = equationBox.getBoundingClientRect();
    bridge.setAttribute('width', String(equationBox.scrollWidth));
    bridge.setAttribute('height', String(equationBox.scrollHeight));
    bridge.setAttribute('viewBox', `0 0 ${equationBox.scrollWidth} ${equationBox.scrollHeight}`);
    const description = VarnexBridge.draw(bridge, box, answer, single, texts, language, elementSpan);
    bridgeText.textContent = description.join(texts.separator);
  }

  function updateFigure() {
    equationBox.classList.toggle('states', $('show-states').checked);
    $('bridge-form-label').hidden = !$('show-bridge').checked;
    drawBridge();
  }

  // --- The working ---

  function showSteps(answer) {
    if (!Array.isArray(answer.steps) || answer.steps.length === 0) return;
    const texts = TEXTS[language];
    for (const block of answer.steps) {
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
    steps.hidden = false;
  }

  // --- Masses and amounts ---

  let massSource = null;  // { row, kind: 'g' | 'mol', value }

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

  function showMasses(answer) {
    massBody.replaceChildren();
    const rows = massRows(answer);
    if (!Array.isArray(rows) || rows.length === 0) return;
    const texts = TEXTS[language];
    rows.forEach((row, index) => {
      const tr = append(massBody, 'tr', '');
      const name = append(tr, 'th', '');
      name.scope = 'row';
      const term = (answer.terms || [])[row.index];
      // The formula alone: no state or mark.
      const formula = term && typeof term.read_as === 'string'
        ? term.read_as.replace(/\s*[↑↓]$/, '').replace(/\s*\((s|l|g|aq|稀|浓)\)$/, '') : row.term;
      renderFormula(name, formula, -1, []);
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
          massSource = input.value.trim() && Number.isFinite(value) ? { row: index, kind, value } : null;
          fillMasses(input);
        });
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

  function showAnswer(answer) {
    clearAnswer();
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
    showSteps(answer);
    showMasses(answer);
    showVerdict(answer);
  }

  // --- Balancing and the address ---

  function ask(equation) {
    lastEquation = equation;
    let answer;
    try {
      // Bytes with a length, so that a NUL in the text does not cut it short.
      const bytes = new TextEncoder().encode(equation);
      const medium = ['', 'acid', 'base', 'neutral'].indexOf($('medium').value);
      answer = JSON.parse(balanceJson(bytes, bytes.length, language === 'en' ? 1 : 0,
                                      Math.max(medium, 0)));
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
    // Marks for measuring: the time of each answer, and when the first was shown.
    const start = performance.now();
    showAnswer(ask(equation));
    performance.measure('varnex-answer', { start });
    if (!performance.getEntriesByName('varnex-first-answer').length) {
      performance.mark('varnex-first-answer');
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
  $('reveal').addEventListener('click', () => {
    answerSection.hidden = false;
    $('reveal').hidden = true;
    updateFigure();
  });
  // A printed page shows the working unfolded.
  let openForPrint = false;
  window.addEventListener('beforeprint', () => {
    openForPrint = !steps.open;
    steps.open = true;
  });
  window.addEventListener('afterprint', () => {
    if (openForPrint) steps.open = false;
  });
  // The brackets follow the symbols when the layout changes.
  if (typeof ResizeObserver === 'function') {
    new ResizeObserver(() => { if (!figure.hidden) drawBridge(); }).observe(equationBox);
  }
  copyButton.addEventListener('click', copyResult);
  $('lang').addEventListener('click', () => {
    language = language === 'en' ? 'zh' : 'en';
    try {
      localStorage.setItem(LANGUAGE_KEY, language);
    } catch (e) {
      // Not remembered, but switched.
    }
    applyLanguage();
    // The answer on show, in the other language; text typed since stays unasked.
    if (lastAnswer && balanceJson) showAnswer(ask(lastEquation));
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

  applyLanguage();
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
  createVarnex().then((module) => {
    balanceJson = module.cwrap('varnex_teach_json', 'string',
                               ['array', 'number', 'number', 'number']);
    if (pending !== null) {
      pending = null;
      balance();
    }
    document.body.dataset.ready = 'true';
    performance.mark('varnex-ready');  // for measuring the load time
  }, loadFailed);
})();
