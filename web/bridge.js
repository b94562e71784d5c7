// The electron-transfer diagram of the Varnex page: brackets drawn in an SVG
// from one element symbol of the typeset equation to another, with their
// labels (双线桥), or the one arrow of the 单线桥 form.
'use strict';

const VarnexBridge = (function () {
  function electronsText(atoms, each) {
    const e = each === '1' ? 'e⁻' : `${each}e⁻`;
    return atoms === '1' ? e : `${atoms}×${e}`;
  }

  function svgNode(tag, attributes, parent) {
    const node = document.createElementNS('http://www.w3.org/2000/svg', tag);
    for (const [k, v] of Object.entries(attributes)) node.setAttribute(k, String(v));
    parent.appendChild(node);
    return node;
  }

  // One bracket from the element symbol a to b, above (up) or below the
  // line, at the given level, with its label and an arrowhead at b.
  function bracket(bridge, a, b, up, level, label, box) {
    const ra = a.getBoundingClientRect();
    const rb = b.getBoundingClientRect();
    const x1 = ra.left + ra.width / 2 - box.left;
    const x2 = rb.left + rb.width / 2 - box.left;
    const yStart = up ? ra.top - box.top - 2 : ra.bottom - box.top + 2;
    const yEnd = up ? rb.top - box.top - 2 : rb.bottom - box.top + 2;
    const reach = 22 + level * 34;
    const y = up ? Math.min(yStart, yEnd) - reach : Math.max(yStart, yEnd) + reach;
    const group = svgNode('g', { class: up ? 'up' : 'down' }, bridge);
    group.dataset.from = a.dataset.term + ':' + a.dataset.el;
    group.dataset.to = b.dataset.term + ':' + b.dataset.el;
    svgNode('path', { d: `M${x1},${yStart} V${y} H${x2} V${yEnd}`, class: 'line' }, group);
    const head = up ? -1 : 1;
    svgNode('path', { d: `M${x2 - 4},${yEnd + 7 * head} L${x2},${yEnd} L${x2 + 4},${yEnd + 7 * head}`, class: 'line' }, group);
    const text = svgNode('text', { x: (x1 + x2) / 2, y: up ? y - 6 : y + 16, 'text-anchor': 'middle' }, group);
    text.textContent = label;
    return group;
  }

  // Draws the brackets of answer.bridge into the SVG bridge laid over the
  // equation whose box is given; elementSpan(term, symbol) finds a symbol.
  // Returns the diagram's lines as text, for readers that do not see it.
  function draw(bridge, box, answer, single, texts, language, elementSpan) {
    const description = [];
    if (single) {
      const up = answer.bridge.find((b) => b.oxidation);
      const down = answer.bridge.find((b) => !b.oxidation);
      const electrons = answer.redox && answer.redox.electrons !== undefined ? String(answer.redox.electrons) : '';
      if (up && down) {
        const a = elementSpan(up.from_term, up.element);
        const b = elementSpan(down.from_term, down.element);
        if (a && b) bracket(bridge, a, b, true, 0, `${electrons}e⁻`, box);
        description.push(`${up.element} → ${down.element}`, texts.transfer(`${electrons}e⁻`));
      }
    } else {
      const levels = { up: 0, down: 0 };
      for (const b of answer.bridge) {
        const from = elementSpan(b.from_term, b.element);
        const to = elementSpan(b.to_term, b.element);
        if (!from || !to) continue;
        const n = electronsText(b.atoms, b.electrons_each);
        const label = b.oxidation ? texts.lose(n) : texts.gain(n);
        bracket(bridge, from, to, b.oxidation, b.oxidation ? levels.up++ : levels.down++, label, box);
        description.push(`${texts.change(b.element, b.from, b.to)}，${label}`.replace('，', language === 'en' ? ', ' : '，'));
      }
    }
    return description;
  }

  return { draw };
})();
