// libFuzzer target: random equations through the chemistry layer.
//
// The input picks an equation: either its bytes as text, or (first byte odd)
// terms drawn from a list of textbook species and split across the arrow,
// with a medium. For each it checks that the oxidation states of every term
// the rules decide sum to the term's charge; that a balanced equation whose
// states are all decided loses as many electrons as it gains; that each
// half-reaction balances in atoms and charge and that, times its multiplier,
// they add up to the equation (a molecular one's to its net ionic equation,
// which must balance too); that every method's working ends at the answer; and that a completion in
// a medium balances, each species added once. Any breach aborts, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "chemistry/completion.h"
#include "chemistry/redox.h"
#include "chemistry/steps.h"
#include "notation/answer.h"

namespace {

using varnex::BigInt;
using varnex::BigRational;
using namespace varnex::chemistry;
namespace notation = varnex::notation;

[[noreturn]] void Fail(std::string_view what, std::string_view equation) {
  std::fprintf(stderr, "\n==varnex-chemistry-fuzz== %.*s\nequation: %.*s\n", int(what.size()),
               what.data(), int(equation.size()), equation.data());
  std::abort();
}

constexpr const char* kSpecies[] = {
    "H2",     "O2",     "H2O",     "H2O2",     "H^+",     "OH^-",     "Fe",       "Fe^2+",
    "Fe^3+",  "Cu",     "Cu^2+",   "Zn",       "Zn^2+",   "Ag^+",     "Ag",       "MnO4^-",
    "Mn^2+",  "MnO2",   "MnO4^2-", "Cr2O7^2-", "Cr^3+",   "CrO4^2-",  "Cl2",      "Cl^-",
    "ClO^-",  "ClO3^-", "I2",      "I^-",      "IO3^-",   "S",        "SO2",      "SO3^2-",
    "SO4^2-", "H2S",    "S2O3^2-", "S4O6^2-",  "NO",      "NO2",      "NO3^-",    "NH4^+",
    "NH3",    "N2",     "HNO3",    "KMnO4",    "K2SO4",   "MnSO4",    "H2SO4",    "HCl",
    "KCl",    "KClO3",  "NaOH",    "NaCl",     "NaClO",   "Na2O2",    "KO2",      "NaH",
    "CO2",    "CO",     "C",       "CH4",      "C2H5OH",  "C3H8",     "Fe3O4",    "FeS2",
    "Fe2O3",  "NH4NO3", "H2C2O4",  "C2O4^2-",  "CN^-",    "SCN^-",    "K2Cr2O7",  "Cr2(SO4)3",
    "Pb3O4",  "PbO2",   "Pb^2+",   "Na2S2O3",  "CuSO4",   "Cu(NO3)2", "FeSO4",    "Fe2(SO4)3",
    "PH3",    "P4",     "H3PO4",   "As2O3",    "AsO4^3-", "BrO3^-",   "Br^-",     "Br2",
    "KI",     "KBr",    "NaCl",    "ZnSO4",    "Zn",      "AgNO3",    "FeCl3",    "FeCl2",
    "MnCl2",  "CrCl3",  "NaClO3",  "KOH",      "Ba(OH)2", "BaSO4",    "HNO3(浓)", "H2SO4(浓)",
};

// The composition of a term as a key: element -> count, and the charge.
using Key = std::map<int, int64_t>;

Key KeyOf(const notation::Reading& r, const notation::Term& t) {
  Key k;
  for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) k[r.atoms[i].element] += r.atoms[i].count;
  k[-1000] = t.electron ? -1 : t.charge;
  if (t.electron) k[-1001] = 1;
  return k;
}

// Net amounts (left minus right) of each species, and whether elements and
// the charge balance.
bool Tally(const notation::Reading& r, const std::vector<BigInt>& c, const BigRational& factor,
           std::map<Key, BigRational>* species) {
  std::map<int, BigRational> atoms;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    const notation::Term& t = r.terms[i];
    // A subtracted term (Zn - 2e- = Zn2+) stands on the other side.
    const BigRational n = BigRational(c[i]) * factor * (t.right != t.subtracted ? -1 : 1);
    if (species != nullptr) (*species)[KeyOf(r, t)] += n;
    for (uint32_t k = t.atomsBegin; k < t.atomsEnd; ++k)
      atoms[r.atoms[k].element] += n * r.atoms[k].count;
    atoms[-1] += n * (t.electron ? -1 : t.charge);
  }
  for (const auto& [e, v] : atoms) {
    if (v != 0) return false;
  }
  return true;
}

void CheckAnswer(const notation::Answer& a) {
  if (a.code != 0 || !a.reading.ok() || a.coefficients.size() != a.reading.terms.size()) return;
  const notation::Reading& r = a.reading;
  if (!Tally(r, a.coefficients, 1, nullptr)) Fail("the answer does not balance", a.equation);
  // Every method's working ends at the answer.
  for (const StepBlock& block : Steps(a, notation::Language::kEnglish)) {
    if (block.coefficients != a.coefficients) {
      Fail(std::string("the working does not end at the answer: ") + MethodName(block.method),
           a.equation);
    }
  }
  const RedoxAnalysis analysis = AnalyseRedox(r, a.coefficients);
  bool allDecided = true, electrons = false;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    const TermStates& s = analysis.states[i];
    electrons = electrons || r.terms[i].electron;
    allDecided = allDecided && s.decided;
    if (!s.decided || r.terms[i].electron) continue;
    BigRational sum = 0;
    for (const ElementState& e : s.entries) {
      sum += e.state * e.atoms;
      BigInt split = 0;
      BigRational splitSum = 0;
      for (const auto& [state, n] : e.split) {
        split += n;
        splitSum += state * n;
      }
      if (!e.split.empty() && (split != e.atoms || splitSum != e.state * e.atoms)) {
        Fail("a mixed state's split does not add up", a.equation);
      }
    }
    if (sum != r.terms[i].charge) Fail("oxidation states do not sum to the charge", a.equation);
  }
  if (allDecided && !electrons && analysis.lost != analysis.gained) {
    Fail("electrons lost differ from electrons gained", a.equation);
  }
  if (analysis.halves.empty()) return;
  if (analysis.halves.size() != 2) Fail("not two half-reactions", a.equation);
  std::map<Key, BigRational> sum, equation;
  // A molecular equation's half-reactions add up to its net ionic equation.
  notation::Reading ionic;
  if (analysis.ionic.empty()) {
    Tally(r, a.coefficients, 1, &equation);
  } else {
    notation::Read(analysis.ionic, notation::PlusRule::kTextbook,
                   notation::BareSignRule::kDigitIsCharge, &ionic);
    if (!ionic.ok()) Fail("the net ionic equation cannot be read: " + analysis.ionic, a.equation);
    std::vector<BigInt> typed;
    for (const notation::Term& t : ionic.terms) {
      typed.push_back(notation::TypedCoefficient(ionic, t));
    }
    if (!Tally(ionic, typed, 1, &equation)) {
      Fail("the net ionic equation does not balance: " + analysis.ionic, a.equation);
    }
  }
  for (const HalfReaction& h : analysis.halves) {
    notation::Reading half;
    notation::Read(h.text, notation::PlusRule::kTextbook, notation::BareSignRule::kDigitIsCharge,
                   &half);
    if (!half.ok()) Fail("a half-reaction cannot be read: " + h.text, a.equation);
    std::vector<BigInt> typed;
    for (const notation::Term& t : half.terms) typed.push_back(notation::TypedCoefficient(half, t));
    if (!Tally(half, typed, h.multiplier, &sum)) {
      Fail("a half-reaction does not balance: " + h.text, a.equation);
    }
  }
  for (auto* m : {&sum, &equation}) {
    for (auto it = m->begin(); it != m->end();) it = it->second == 0 ? m->erase(it) : std::next(it);
  }
  if (sum != equation) Fail("the half-reactions do not add up to the equation", a.equation);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 600) return 0;
  std::string equation;
  Medium medium = Medium::kNone;
  if (data[0] & 1) {
    // Terms from the list: byte 1 the medium and the split, then one per term.
    if (size < 3) return 0;
    medium = static_cast<Medium>(data[1] % 4);
    const size_t terms = std::min<size_t>(size - 2, 7);
    const size_t left = 1 + data[1] / 4 % (terms > 1 ? terms - 1 : 1);
    for (size_t i = 0; i < terms; ++i) {
      if (i > 0) equation += i == left ? " = " : " + ";
      equation += kSpecies[data[2 + i] % std::size(kSpecies)];
    }
    if (terms == 1) return 0;
  } else {
    equation.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    medium = static_cast<Medium>(data[0] / 2 % 4);
  }
  const Completion done = Complete(equation, medium);
  CheckAnswer(done.answer);
  if (medium != Medium::kNone && done.completed) {
    const notation::Reading& r = done.answer.reading;
    if (done.added.size() != r.terms.size()) Fail("added flags do not match the terms", equation);
    std::map<Key, int> seen;
    for (size_t i = 0; i < r.terms.size(); ++i) {
      if (done.added[i] && ++seen[KeyOf(r, r.terms[i])] > 1) {
        Fail("a species added twice", equation);
      }
    }
  }
  return 0;
}
