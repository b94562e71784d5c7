// The page's words in Chinese and English, their one home. The first of the
// page's scripts: it chooses the language (remembered, else Chinese) and
// fills every element marked data-text="key"; until then the style sheet
// keeps the page unseen, so no label appears in the wrong language or empty.
'use strict';

const VarnexTexts = (function () {
  const LANGUAGE_KEY = 'varnex-language';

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
      massSides: (left, right) => `反应物总质量 ${left}，生成物总质量 ${right}，两边相等（质量守恒）。`,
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
      massSides: (left, right) => `Reactants ${left}; products ${right}: the two sides agree (conservation of mass).`,
    },
  };

  function readLanguage() {
    try {
      return localStorage.getItem(LANGUAGE_KEY) === 'en' ? 'en' : 'zh';
    } catch (e) {
      return 'zh';  // storage refused (privacy settings): Chinese, not remembered
    }
  }

  function remember(language) {
    try {
      localStorage.setItem(LANGUAGE_KEY, language);
    } catch (e) {
      // Not remembered, but switched.
    }
  }

  // The page's labels, title and language switch in the given language.
  function apply(language) {
    const texts = TEXTS[language];
    document.documentElement.lang = language === 'en' ? 'en' : 'zh-CN';
    document.title = texts.pageTitle;
    for (const element of document.querySelectorAll('[data-text]')) {
      element.textContent = texts[element.dataset.text];
    }
    const switcher = document.getElementById('lang');
    switcher.textContent = texts.switchTo;
    switcher.lang = language === 'en' ? 'zh-CN' : 'en';
    switcher.setAttribute('aria-label', texts.switchLabel);
  }

  // A deferred script: the body is parsed.
  const language = readLanguage();
  try {
    apply(language);
  } finally {
    document.documentElement.classList.add('filled');
  }

  return { table: TEXTS, language, apply, remember };
})();
