// Times the corpus in one Node.js process, equation by equation: Varnex's
// WebAssembly build (the page's own varnex.js, through its textEntry as the
// page calls it) and, when given, another balancer loaded as a Node module. Each
// equation is run in short batches, several rounds; its time is the median
// batch time divided by the batch size. Prints each balancer's median and
// mean per equation and, with two, the ratio per equation (median of ratios).
//
//   node bench/node_corpus.js VARNEX_JS CORPUS [MODULE [EXPORT]]
//
// MODULE's export (or its property EXPORT) is a function taking one equation
// text; an equation it throws on is timed all the same.
'use strict';
const fs = require('fs');
const path = require('path');

const [varnexJs, corpusPath, otherModule, otherExport] = process.argv.slice(2);
if (!varnexJs || !corpusPath) {
  console.error('usage: node node_corpus.js VARNEX_JS CORPUS [MODULE [EXPORT]]');
  process.exit(2);
}
const equations = fs.readFileSync(corpusPath, 'utf8').split('\n')
    .filter((line) => line.trim() !== '' && !line.startsWith('#'));

const ROUNDS = 7;
const BATCH = 5;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// Microseconds per call of fn(equation), one figure per equation.
function timeEach(fn) {
  for (const e of equations) fn(e);  // warm-up: compile and fill caches
  const rounds = equations.map(() => []);
  for (let r = 0; r < ROUNDS; ++r) {
    equations.forEach((e, i) => {
      const start = process.hrtime.bigint();
      for (let k = 0; k < BATCH; ++k) fn(e);
      rounds[i].push(Number(process.hrtime.bigint() - start) / 1e3 / BATCH);
    });
  }
  return rounds.map(median);
}

function report(name, times) {
  const mean = times.reduce((a, b) => a + b, 0) / times.length;
  console.log(`${name}: median ${median(times).toFixed(2)} us, mean ${mean.toFixed(2)} us an ` +
              `equation (${equations.length} equations, median of ${ROUNDS} rounds of ${BATCH})`);
}

function quietly(fn) {
  return (e) => {
    try {
      fn(e);
    } catch (err) {
      // A refused equation costs what it costs.
    }
  };
}

async function main() {
  global.createVarnex = undefined;
  const createVarnex = require(path.resolve(varnexJs));
  const module = await createVarnex();
  const balanceJson = module.textEntry('varnex_balance_json');
  const varnex = (e) => balanceJson(e, 0, 1);
  const varnexTimes = timeEach(varnex);
  report('varnex (WebAssembly, strict, JSON)', varnexTimes);
  if (!otherModule) return;

  const loaded = require(require.resolve(otherModule, {paths: [process.cwd()]}));
  const other = otherExport ? loaded[otherExport] : loaded;
  if (typeof other !== 'function') throw new Error(`${otherModule}: no function to call`);
  const otherTimes = timeEach(quietly(other));
  report(otherModule, otherTimes);
  const ratios = varnexTimes.map((t, i) => otherTimes[i] / t);
  console.log(`ratio per equation (${otherModule} / varnex): median ${median(ratios).toFixed(1)}x, ` +
              `ratio of medians ${(median(otherTimes) / median(varnexTimes)).toFixed(1)}x`);
}

main().catch((err) => {
  console.error(err);
  process.exit(1);
});
