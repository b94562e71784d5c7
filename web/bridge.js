// The electron-transfer diagram of the Varnex page: brackets drawn in an SVG
// from one element symbol of the typeset equation to another, with their
// labels (双线桥), or the one arrow of the 单线桥 form. The equation may wrap
// onto several lines (a phone): a bracket whose ends lie on different lines
// leaves its first line at the edge and comes back in on the next.
'use strict';

const VarnexBridge = (function () {
  const REACH = 22;        // from the symbol to the first bracket, px
  const LEVEL = 34;        // between stacked brackets, px
  const LABEL_LINE = 15;   // one line of a label, px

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

  // Room above and below each line of the equation that brackets stacked
  // `up` and `down` deep need, clear of the oxidation states (statesHeight px
  // above the symbols) and with labels of labelLines lines.
  function room(up, down, statesHeight, labelLines) {
    const label = 6 + LABEL_LINE * labelLines;
    return {
      up: up ? statesHeight + 2 + REACH + LEVEL * (up - 1) + label : statesHeight,
      down: down ? 2 + REACH + LEVEL * (down - 1) + label + 4 : 0,
    };
  }

  // The labels of the brackets, each centred at its x and kept inside the
  // drawing's width; a label wider than the drawing is split after its first
  // comma into two lines. All the labels are measured together, so that the
  // browser lays the drawing out once for them (and once more for the split
  // ones) rather than once a label.
  function placeLabels(labels, width) {
    const lengths = labels.map(({ node }) => node.getComputedTextLength());
    const split = labels.map(({ node, text, x, up }, i) => {
      if (!(lengths[i] > width - 8)) return false;
      const cut = text.search(/[，,]/);
      if (cut <= 0) return false;
      node.textContent = '';
      [text.slice(0, cut + 1), text.slice(cut + 1).trim()].forEach((line, k) => {
        const span = svgNode('tspan', { x, dy: k === 0 ? (up ? -LABEL_LINE : 0) : LABEL_LINE }, node);
        span.textContent = line;
      });
      return true;
    });
    labels.forEach(({ node }, i) => {
      if (split[i]) lengths[i] = node.getComputedTextLength();
    });
    labels.forEach(({ node, x }, i) => {
      const half = Math.min(lengths[i], width) / 2;
      const clamped = Math.max(half + 2, Math.min(width - half - 2, x));
      if (clamped === x) return;
      node.setAttribute('x', String(clamped));
      for (const span of node.querySelectorAll('tspan')) span.setAttribute('x', String(clamped));
    });
  }

  // One bracket from the element symbol a to b (their boxes ra and rb),
  // above (up) or below the line, at the given level, with an arrowhead at b;
  // its label is returned to be placed with the others. Its ends stand
  // statesHeight px off the symbols, clear of their oxidation states.
  function bracket(bridge, planned, ra, rb, level, box, statesHeight) {
    const { up, a, b, text } = planned;
    const width = box.width;
    const x1 = ra.left + ra.width / 2 - box.left;
    const x2 = rb.left + rb.width / 2 - box.left;
    const off = up ? -(statesHeight + 2) : 2;
    const yStart = (up ? ra.top : ra.bottom) - box.top + off;
    const yEnd = (up ? rb.top : rb.bottom) - box.top + off;
    const reach = REACH + level * LEVEL;
    const sign = up ? -1 : 1;
    const group = svgNode('g', { class: up ? 'up' : 'down' }, bridge);
    group.dataset.from = a.dataset.term + ':' + a.dataset.el;
    group.dataset.to = b.dataset.term + ':' + b.dataset.el;
    let d;
    let labelAt;
    if (Math.abs(ra.top - rb.top) < ra.height / 2) {
      // One line: over (or under) both symbols.
      const y = up ? Math.min(yStart, yEnd) - reach : Math.max(yStart, yEnd) + reach;
      d = `M${x1},${yStart} V${y} H${x2} V${yEnd}`;
      labelAt = { x: (x1 + x2) / 2, y };
    } else {
      // Two lines: out at the edge the text runs on to, in at the other.
      const later = rb.top > ra.top;
      const out = later ? width - 2 : 2;
      const back = later ? 2 : width - 2;
      const ya = yStart + sign * reach;
      const yb = yEnd + sign * reach;
      d = `M${x1},${yStart} V${ya} H${out} M${back},${yb} H${x2} V${yEnd}`;
      labelAt = Math.abs(out - x1) >= Math.abs(x2 - back)
        ? { x: (x1 + out) / 2, y: ya } : { x: (back + x2) / 2, y: yb };
    }
    svgNode('path', { d, class: 'line' }, group);
    svgNode('path', { d: `M${x2 - 4},${yEnd - 7 * sign} L${x2},${yEnd} L${x2 + 4},${yEnd - 7 * sign}`, class: 'line' }, group);
    const x = labelAt.x;
    const node = svgNode('text', { x, y: up ? labelAt.y - 6 : labelAt.y + 16, 'text-anchor': 'middle' }, group);
    node.textContent = text;
    return { node, text, x, up };
  }

  // The brackets answer.bridge asks for: [{ up, a, b, text }] with a and b
  // the element symbols (found by elementSpan(term, symbol)), and their
  // description as text, for readers that do not see the drawing.
  function plan(answer, single, texts, language, elementSpan) {
    const brackets = [];
    const description = [];
    if (single) {
      const up = answer.bridge.find((b) => b.oxidation);
      const down = answer.bridge.find((b) => !b.oxidation);
      const electrons = answer.redox && answer.redox.electrons !== undefined ? String(answer.redox.electrons) : '';
      if (up && down) {
        const a = elementSpan(up.from_term, up.element);
        const b = elementSpan(down.from_term, down.element);
        if (a && b) brackets.push({ up: true, a, b, text: `${electrons}e⁻` });
        description.push(`${up.element} → ${down.element}`, texts.transfer(`${electrons}e⁻`));
      }
    } else {
      for (const b of answer.bridge) {
        const from = elementSpan(b.from_term, b.element);
        const to = elementSpan(b.to_term, b.element);
        if (!from || !to) continue;
        const n = electronsText(b.atoms, b.electrons_each);
        const text = b.oxidation ? texts.lose(n) : texts.gain(n);
        brackets.push({ up: b.oxidation, a: from, b: to, text });
        description.push(`${texts.change(b.element, b.from, b.to)}，${text}`.replace('，', language === 'en' ? ', ' : '，'));
      }
    }
    return { brackets, description };
  }

  // Draws the planned brackets into the SVG bridge laid over the equation
  // whose box is given, at the equation's scroll size; the symbols' boxes are
  // all read before the drawing changes anything, so that the page is laid
  // out once for them.
  function draw(bridge, box, size, brackets, statesHeight) {
    const rects = brackets.map((b) => [b.a.getBoundingClientRect(), b.b.getBoundingClientRect()]);
    bridge.setAttribute('width', String(size.width));
    bridge.setAttribute('height', String(size.height));
    bridge.setAttribute('viewBox', `0 0 ${size.width} ${size.height}`);
    bridge.toggleAttribute('hidden', false);
    const levels = { up: 0, down: 0 };
    const labels = brackets.map((b, i) => bracket(bridge, b, rects[i][0], rects[i][1],
                                                   b.up ? levels.up++ : levels.down++, box, statesHeight));
    placeLabels(labels, box.width);
  }

  return { plan, room, draw };
})();
