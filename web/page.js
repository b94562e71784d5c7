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
    clearNode(rendered);
    clearNode(marked);
    clearNode(explanation);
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

  // The display with a condition typed over the arrow (=点燃=) shown above it.
  function renderDisplay(display, condition) {
    const arrow = [' = ', ' → ', ' ⇌ ']
      .map((sign) => ({ sign, at: display.indexOf(sign) }))
      .filter((found) => found.at >= 0)
      .sort((a, b) => a.at - b.at)[0];
    if (typeof condition !== 'string' || !condition || !arrow) {
      rendered.textContent = display;
      return;
    }
    append(rendered, null, display.slice(0, arrow.at) + ' ');
    const over = append(rendered, 'span', '');
    over.className = 'over';
    append(over, 'span', condition).className = 'condition';
    append(over, 'span', arrow.sign.trim()).className = 'sign';
    append(rendered, null, ' ' + display.slice(arrow.at + arrow.sign.length));
  }

  function showRendering(answer) {
    if (answer.code !== 0) return;
    if (typeof answer.display === 'string' && answer.display) {
      renderDisplay(answer.display, answer.condition);
    } else if (!renderTerms(rendered, answer.terms, answer.coefficients)) {
      return;
    }
    rendered.hidden = false;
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
  }

  // --- Balancing and the address ---

  function ask(equation) {
    lastEquation = equation;
    let answer;
    try {
      // Bytes with a length, so that a NUL in the text does not cut it short.
      const bytes = new TextEncoder().encode(equation);
      answer = JSON.parse(balanceJson(bytes, bytes.length, language === 'en' ? 1 : 0, 0));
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
    balanceJson = module.cwrap('varnex_balance_json', 'string',
                               ['array', 'number', 'number', 'number']);
    if (pending !== null) {
      pending = null;
      balance();
    }
    document.body.dataset.ready = 'true';
    performance.mark('varnex-ready');  // for measuring the load time
  }, loadFailed);
})();
