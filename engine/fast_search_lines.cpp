// The line of the last pivot: once every pivot before it is set, the rest of
// the candidate is a linear function of one number, the last pivot's value,
// and the search takes the smallest value that puts every later wheel and
// derived product in its cycle, solving a system of ranges and congruences
// instead of turning the wheel.
//
// Contract: SolveLine charges the line's 2 steps a wheel through the budget
// first, then finds the smallest admissible value or none; the answer is
// the one turning the wheel value by value would meet first. After
// kLinesUnprepared lines the congruences are solved for the last pivot once
// (PrepareLines) and their residues moved by additions from line to line.
#include "engine/fast_search_searcher.h"

namespace varnex::fast {

// The conditions of SolveLine solved for the last pivot once and for all.
template <typename Int>
inline void Searcher<Int>::PrepareLines() {
  const int q = form.dimension - 1;
  const int from = w.level[form.pivots[q]];
  int n = 0;
  auto add = [&](const LinearCongruence<Int>* c, int t, bool onWheel, Int m) {
    if (m <= 1) return;
    int i = n++;  // inserted in order, largest modulus first
    for (; i > 0 && lineOrder[i - 1].m < m; --i) lineOrder[i] = lineOrder[i - 1];
    lineOrder[i] = LineCongruence{c, t, onWheel, m, 1, 1, 0, m};
  };
  add(nullptr, w.wheel[from], false, links.addvalue[w.wheel[from]]);
  for (int lv = from; lv < w.count; ++lv) {
    const int t = w.wheel[lv];
    lineWheel[t] = LinearCongruence<Int>(form.mu[t][q], form.den[t], links.addvalue[t]);
    if (lv > from) {
      add(&lineWheel[t], t, true, lineWheel[t].m1);
    }
    for (int k = 0; k < w.linkedCount[lv]; ++k) {
      const int p = w.linkedAt[lv][k];
      lineLinked[p] = LinearCongruence<Int>(form.mu[t][q], form.den[t], links.reactantWeight[t][p]);
      add(&lineLinked[p], t, false, lineLinked[p].m1);
    }
  }
  lineOrderCount = lineCombinable = n;
  // Every range of a line is narrower than 2^31.
  constexpr Int kWidest = Int(1) << 31;
  Int mod = n > 0 ? lineOrder[0].m : 1;
  for (int i = 1; i < n; ++i) {
    if (mod > kWidest) {
      lineCombinable = i;
      break;
    }
    LineCongruence& e = lineOrder[i];
    e.g = GcdOf<Int>(mod, e.m);
    e.m2 = e.m / e.g;
    e.inverse = e.m2 == 1 ? 0 : Inverse<Int>(Mod<Int>(mod / e.g, e.m2), e.m2);
    mod *= e.m2;
    e.modAfter = mod;
  }
}

// Congruence i of lineOrder as x = *r (mod m); false when no x meets it.
template <typename Int>
inline bool Searcher<Int>::LineResidue(int i, Int first, Int* r) const {
  const LineCongruence& e = lineOrder[i];
  if (e.c == nullptr) {
    *r = Mod<Int>(first, e.m);
    return true;
  }
  // The last pivot itself is 0 + 1 * value.
  const Int a = w.pivotIndex[e.term] >= 0 ? 0 : part[form.dimension - 1][e.term];
  return e.c->Solve(a, e.onWheel ? Int(laterCycle[e.term].first) : 0, r);
}

// LineResidue(i, first, r), where lines in a row mostly differ by one
// step of one pivot: when the numerator of congruence i moved by the same
// amount as between the two lines before, its residue moves by the same
// amount too, with no division.
template <typename Int>
inline bool Searcher<Int>::RunningResidue(int i, Int first, Int* r) {
  const LineCongruence& e = lineOrder[i];
  Running& run = running[i];
  if (e.c == nullptr) {  // the own step: first modulo m
    if (run.pass != pass || run.a != first) {
      run.pass = pass;
      run.a = first;
      run.r = Mod<Int>(first, e.m);
    }
    *r = run.r;
    return true;
  }
  // On the last pivot itself the numerator is 0 + 1 * value, the same
  // for every line of a pass.
  const Int a = w.pivotIndex[e.term] >= 0 ? 0 : part[form.dimension - 1][e.term];
  const Int delta = a - run.a;
  if (run.pass == pass && delta == run.delta && (run.stepped || StepResidue(e, delta, &run))) {
    run.a = a;
    if (run.solvable) {
      run.r += run.rStep;
      if (run.r >= e.m) run.r -= e.m;
    }
    *r = run.r;
    return run.solvable;
  }
  const bool solvable = LineResidue(i, first, r);
  run.pass = pass;
  run.solvable = solvable;
  run.stepped = false;
  run.a = a;
  run.delta = delta;
  run.r = solvable ? *r : 0;
  return solvable;
}

// Sets run->rStep, the move of the residue of congruence e when its
// numerator moves by delta: r = (gamma / g) inverse (mod m1), where gamma
// goes down by delta. Only a multiple of g keeps the congruence solvable
// or not; false for the others.
template <typename Int>
inline bool Searcher<Int>::StepResidue(const LineCongruence& e, Int delta, Running* run) {
  const Int g = e.c->g;
  if (g != 1 && delta % g != 0) return false;
  run->rStep = Mod<Int>(-Mod<Int>(delta / g, e.m) * e.c->inverse, e.m);
  run->stepped = true;
  return true;
}

// The first value of [first, ...] that is r modulo lineOrder[0].m.
template <typename Int>
inline Int Searcher<Int>::FirstFrom(Int first, Int r) {
  const Int m = lineOrder[0].m;
  if (firstValue != first) {
    firstValue = first;
    firstResidue = Mod<Int>(first, m);
  }
  return first + SubtractMod(r, firstResidue, m);
}

// The smallest value in [lo, hi] that meets every congruence of lineOrder
// (x = first of the own step); false when there is none.
// r0 is the residue of the first congruence (see LineResidue).
template <typename Int>
inline bool Searcher<Int>::SolvePreparedLine(Int first, Int lo, Int hi, Int r0, Int* value) {
  const int n = lineOrderCount;
  Int r[2 * kMaxTerms];
  r[0] = r0;
  for (int i = 1; i < n; ++i) {
    if (!RunningResidue(i, first, &r[i])) return false;
  }
  Int rem = n > 0 ? r[0] : 0, mod = n > 0 ? lineOrder[0].m : 1;
  int i = 1;
  for (; i < lineCombinable && mod <= hi - lo; ++i) {
    const LineCongruence& e = lineOrder[i];
    Int diff = r[i] - rem;
    if (e.g != 1) {
      if (Mod<Int>(diff, e.g) != 0) return false;
      diff /= e.g;
    }
    if (e.m2 != 1) rem += mod * Mod<Int>(Mod<Int>(diff, e.m2) * e.inverse, e.m2);
    mod = e.modAfter;
  }
  // At most one value is left in range: the others are only checked.
  const Int x = lo + Mod<Int>(rem - lo, mod);
  if (x > hi) return false;
  for (; i < n; ++i) {
    if (Mod<Int>(x - r[i], lineOrder[i].m) != 0) return false;
  }
  *value = x;
  return true;
}

// The wheel at level lv is the last pivot: the rest of the candidate is a
// function of its value, which takes the smallest admissible one.
template <typename Int>
bool Searcher<Int>::SolveLine(int lv, const Progression& range) {
  if (!budget.Spend(uint64_t(2 * w.count))) return false;
  Took(SearchPath::kLine);
  const int q = form.dimension - 1;
  // Most lines end at a range; the solver works on the congruences only
  // when some value is left. A search that solves many lines has their
  // conditions solved for the last pivot, and the way to combine them,
  // worked out once (see PrepareLines); the reference search solves each
  // line from scratch.
  const bool prepared = lines >= kLinesUnprepared && pruning != Pruning::kNone;
  if (lines++ == kLinesUnprepared) PrepareLines();
  if (prepared) Took(SearchPath::kPreparedLine);
  // Most lines fail on the condition with the largest modulus alone: it
  // leaves one value in a cycle narrower than that modulus.
  Int r0 = 0;
  if (prepared && lineOrderCount > 0) {
    const Int m = lineOrder[0].m;
    if (!RunningResidue(0, range.first, &r0) ||
        (m > range.last - range.first && FirstFrom(range.first, r0) > range.last)) {
      return false;
    }
  }
  LineSolver<Int> line(range.first, range.last);
  for (int i = 0; i < w.lineRangeCount && line.Feasible(); ++i) {
    const int t = w.lineRanges[i];
    line.Range(part[q][t], form.mu[t][q], form.den[t], laterCycle[t].first, laterCycle[t].last);
  }
  if (!line.Feasible()) return false;
  Int value;
  if (prepared) {
    if (!SolvePreparedLine(range.first, line.Low(), line.High(), r0, &value)) return false;
    return Complete(lv, value);
  }
  line.Congruence(0, 1, 1, range.first, range.step);
  for (int l = lv; l < w.count && line.Feasible(); ++l) {
    const int t = w.wheel[l];
    // The last pivot itself is 0 + 1 * value.
    const Int a = w.pivotIndex[t] >= 0 ? 0 : part[q][t];
    const Int b = form.mu[t][q];
    if (l > lv) line.Congruence(a, b, form.den[t], laterCycle[t].first, laterCycle[t].step);
    // A derived product matches the null space when its weight divides the
    // reactant's coefficient.
    for (int k = 0; k < w.linkedCount[l]; ++k) {
      line.Congruence(a, b, form.den[t], 0, links.reactantWeight[t][w.linkedAt[l][k]]);
    }
  }
  if (!line.Solve(&value)) return false;
  return Complete(lv, value);
}

// Sets the last pivot (the wheel at level lv) to value and the wheels and
// products after it; true when the candidate balances.
template <typename Int>
inline bool Searcher<Int>::Complete(int lv, Int value) {
  const int q = form.dimension - 1;
  Assign(q, Coefficient(value));
  for (int l = lv; l < w.count; ++l) {
    const int t = w.wheel[l];
    Int v;
    if (l > lv) {
      if (!Eval(t, form.dimension, &v)) return false;
      x[t] = Coefficient(v);
    }
    FixLinked(l, true, form.dimension);
  }
  ++leaves;
  return eq.IsBalanced(links.reactants, links.terms, links.elements, x) == 0;
}

template bool Searcher<int64_t>::SolveLine(int, const Progression&);
template bool Searcher<__int128>::SolveLine(int, const Progression&);

}  // namespace varnex::fast
