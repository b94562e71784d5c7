#include "chemistry/ionic.h"

#include <string_view>
#include <unordered_map>

#include "chemistry/elements.h"
#include "chemistry/formula_tree.h"
#include "chemistry/small_rational.h"
#include "chemistry/term_key.h"
#include "notation/periodic_table.h"
#include "solver/decimal.h"

namespace varnex::chemistry {
namespace {

using notation::Reading;
using notation::Term;

// An anion as written in formulas, and the charges it may carry (MnO4: -1 in
// permanganates, -2 in manganates, told apart by the cation).
struct Anion {
  std::string_view text;
  int charges[2];
};

constexpr Anion kAnions[] = {
    {"Cl", {-1, 0}},     {"Br", {-1, 0}},    {"I", {-1, 0}},    {"F", {-1, 0}},
    {"S", {-2, 0}},      {"OH", {-1, 0}},    {"NO3", {-1, 0}},  {"NO2", {-1, 0}},
    {"SO4", {-2, 0}},    {"HSO4", {-1, 0}},  {"SO3", {-2, 0}},  {"HSO3", {-1, 0}},
    {"CO3", {-2, 0}},    {"HCO3", {-1, 0}},  {"PO4", {-3, 0}},  {"HPO4", {-2, 0}},
    {"H2PO4", {-1, 0}},  {"MnO4", {-1, -2}}, {"ClO", {-1, 0}},  {"ClO3", {-1, 0}},
    {"ClO4", {-1, 0}},   {"BrO3", {-1, 0}},  {"IO3", {-1, 0}},  {"CrO4", {-2, 0}},
    {"Cr2O7", {-2, 0}},  {"S2O3", {-2, 0}},  {"SCN", {-1, 0}},  {"CN", {-1, 0}},
    {"AlO2", {-1, 0}},   {"SiO3", {-2, 0}},  {"FeO4", {-2, 0}}, {"C2O4", {-2, 0}},
    {"CH3COO", {-1, 0}},
};

const Anion* FindAnion(std::string_view text) {
  for (const Anion& a : kAnions) {
    if (text == a.text) return &a;
  }
  return nullptr;
}

// Units written out as a formula: symbols and counts, groups in brackets.
std::string UnitsText(UnitSpan units) {
  std::string s;
  for (const Unit& u : units) {
    if (u.element >= 0) {
      s += notation::ElementSymbol(u.element);
    } else {
      s += '(';
      s += UnitsText(SpanOf(u.inner));
      s += ')';
    }
    if (u.count != 1) s += std::to_string(u.count);
  }
  return s;
}

bool IsElement(const Unit& u, const char* symbol) {
  return u.element >= 0 && Chemical(u.element) == notation::ElementIndex(symbol);
}

bool IsAmmonium(UnitSpan units, size_t at) {
  return at + 1 < units.size() && IsElement(units[at], "N") && units[at].count == 1 &&
         IsElement(units[at + 1], "H") && units[at + 1].count == 4;
}

// Whether the salt of a metal (at a state) and an anion dissolves, by the
// solubility table of the textbooks; nitrates, chlorates, perchlorates,
// permanganates and acetates always, halides but those of Ag, Pb, Hg and
// copper(I), sulfates but those of Ba, Sr, Ca, Pb, Ag and Hg, hydroxides of
// Ba and Sr, nothing else.
bool Soluble(int metal, int64_t state, std::string_view anion) {
  const std::string_view m = notation::ElementSymbol(metal);
  if (anion == "NO3" || anion == "ClO3" || anion == "ClO4" || anion == "MnO4" ||
      anion == "CH3COO") {
    return true;
  }
  if (anion == "Cl" || anion == "Br" || anion == "I") {
    return m != "Ag" && m != "Pb" && m != "Hg" && !(m == "Cu" && state == 1);
  }
  if (anion == "SO4") {
    return m != "Ba" && m != "Sr" && m != "Ca" && m != "Pb" && m != "Ag" && m != "Hg";
  }
  if (anion == "OH") return m == "Ba" || m == "Sr";
  return false;
}

// Ion numbers: a metal or H at a charge, NH4^+, then each anion at each of
// its charges.
constexpr int kAmmonium = 8 * 128;
int CationIon(int element, int64_t charge) { return 8 * element + int(charge); }
int AnionIon(const Anion* anion, int64_t charge) {
  return kAmmonium + 1 + 2 * int(anion - kAnions) + (charge == anion->charges[0] ? 0 : 1);
}

// Whether a neutral term cannot be a salt, strong acid or strong base,
// judged from its element counts alone (in order of first appearance, so the
// first is the first symbol written): one element only; a first element that
// is a non-metal other than H and N; H not followed by the first element of
// a strong acid's anion; N not followed by the H of NH4; a metal with only O
// and H beside it whose hydroxide does not dissolve (the only anion those
// make, unless the metal is the Mn, Cr, Al or Fe of an oxo-anion).
bool NeverIons(const Reading& r, const Term& t) {
  if (t.atomsEnd - t.atomsBegin < 2) return true;
  const int first = r.atoms[t.atomsBegin].element;
  const int second = Chemical(r.atoms[t.atomsBegin + 1].element);
  if (Chemical(first) == kH) {
    const std::string_view s = notation::ElementSymbol(second);
    return s != "Cl" && s != "Br" && s != "I" && s != "N" && s != "Mn" && s != "S";
  }
  if (Chemical(first) == kN) return second != kH;
  if (IsNonmetal(first)) return true;
  for (uint32_t i = t.atomsBegin + 1; i < t.atomsEnd; ++i) {
    const int e = Chemical(r.atoms[i].element);
    if (e != kO && e != kH && e != first) return false;
  }
  const std::string_view m = notation::ElementSymbol(first);
  return !IsAlkali(first) && m != "Ba" && m != "Sr" && m != "Mn" && m != "Cr" && m != "Al" &&
         m != "Fe";
}

// The ions of a neutral term written without a mark or a state that keeps
// it whole; 0 when it is not written as ions.
int WorkOutIons(const Reading& r, const Term& t, IonicPart ions[3]) {
  using notation::State;
  const Parts parts = FormulaParts(r, t);
  if (parts.size() != 1 || parts[0].multiplier != 1) return 0;
  const UnitSpan u = SpanOf(parts[0].units);
  // The cation.
  size_t rest = 1;
  int64_t cations = 1, cationCharge = 0;
  std::string_view cation;
  int metal = -1;
  if (u.empty()) return 0;
  if (IsElement(u[0], "H")) {
    cation = "H";
    cations = u[0].count;
    cationCharge = 1;
  } else if (u[0].element < 0 && u[0].bracket && IsAmmonium(SpanOf(u[0].inner), 0) &&
             u[0].inner.size() == 2) {
    cation = "NH4";
    cations = u[0].count;
    cationCharge = 1;
  } else if (IsAmmonium(u, 0)) {
    cation = "NH4";
    rest = 2;
    cationCharge = 1;
  } else if (u[0].element >= 0 && !IsNonmetal(u[0].element)) {
    metal = Chemical(u[0].element);
    cation = notation::ElementSymbol(metal);
    cations = u[0].count;
    if (IsAlkali(metal)) cationCharge = 1;
  } else {
    return 0;
  }
  // The anion: a bracket group with its count, one element with its count,
  // or the rest of the formula once.
  if (rest >= u.size()) return 0;
  std::string anion;
  int64_t anions = 1;
  if (rest + 1 == u.size() && u[rest].element < 0) {
    anion = UnitsText(SpanOf(u[rest].inner));
    anions = u[rest].count;
  } else if (rest + 1 == u.size()) {
    anion = std::string(notation::ElementSymbol(u[rest].element));
    anions = u[rest].count;
  } else {
    anion = UnitsText(u.subspan(rest));
  }
  const Anion* known = FindAnion(anion);
  if (known == nullptr) return 0;
  int64_t anionCharge = 0;
  if (cationCharge != 0) {
    if ((cations * cationCharge) % anions != 0) return 0;
    anionCharge = -(cations * cationCharge) / anions;
    if (anionCharge != known->charges[0] && anionCharge != known->charges[1]) return 0;
  } else {
    anionCharge = known->charges[0];
    if ((-anionCharge * anions) % cations != 0) return 0;
    cationCharge = -anionCharge * anions / cations;
    if (cationCharge < 1 || cationCharge > 4) return 0;
  }
  // Strong acids, strong bases and soluble salts only.
  if (cation == "H") {
    const bool strong = anion == "Cl" || anion == "Br" || anion == "I" || anion == "NO3" ||
                        anion == "ClO4" || anion == "ClO3" || anion == "MnO4" ||
                        (anion == "SO4" && t.state != State::kConcentrated);
    if (!strong) return 0;
  } else if (metal >= 0 && !IsAlkali(metal) && !Soluble(metal, cationCharge, anion)) {
    return 0;
  }
  const int cationIon =
      cation == "NH4" ? kAmmonium : CationIon(metal >= 0 ? metal : kH, cationCharge);
  ions[0] = {cation, cationCharge, cations, cationIon};
  if (anion == "HSO4") {
    // NaHSO4 in solution: Na^+, H^+ and SO4^2-.
    const Anion* sulfate = FindAnion("SO4");
    ions[1] = {"H", 1, anions, CationIon(kH, 1)};
    ions[2] = {sulfate->text, -2, anions, AnionIon(sulfate, -2)};
    return 3;
  }
  ions[1] = {known->text, anionCharge, anions, AnionIon(known, anionCharge)};
  return 2;
}

// What WorkOutIons found for each formula, kept per thread (a bounded
// table: cleared when full). The answer depends on the formula as typed,
// its counts as read and whether it is concentrated.
class IonMemo {
 public:
  int Find(const Reading& r, const Term& t, IonicPart ions[3]) {
    const bool concentrated = t.state == notation::State::kConcentrated;
    const uint64_t hash = Hash(r, t, concentrated);
    auto it = m_entries.find(hash);
    if (it == m_entries.end() || !Same(it->second, r, t, concentrated)) {
      if (m_entries.size() >= kCapacity) m_entries.clear();
      Entry e;
      e.n = WorkOutIons(r, t, e.ions);
      e.formula.assign(r.Formula(t));
      e.concentrated = concentrated;
      e.atoms.assign(r.atoms.begin() + t.atomsBegin, r.atoms.begin() + t.atomsEnd);
      it = m_entries.insert_or_assign(hash, std::move(e)).first;
    }
    for (int k = 0; k < it->second.n; ++k) ions[k] = it->second.ions[k];
    return it->second.n;
  }

 private:
  static constexpr size_t kCapacity = 1024;

  struct Entry {
    int n = 0;
    IonicPart ions[3];
    std::string formula;
    bool concentrated = false;
    std::vector<notation::ElementCount> atoms;
  };

  static uint64_t Hash(const Reading& r, const Term& t, bool concentrated) {
    KeyHash h;
    h.Mix(r.Formula(t));
    h.Mix(concentrated ? 1 : 2);
    return h.value();
  }
  static bool Same(const Entry& e, const Reading& r, const Term& t, bool concentrated) {
    return e.concentrated == concentrated && e.formula == r.Formula(t) && SameAtoms(e.atoms, r, t);
  }

  std::unordered_map<uint64_t, Entry> m_entries;
};

// The ions of a term written as ions in solution; 0 when it is not.
int Dissociate(const Reading& r, const Term& t, IonicPart ions[3]) {
  using notation::Mark;
  using notation::State;
  if (t.electron || t.charge != 0 || t.mark != Mark::kNone || t.state == State::kSolid ||
      t.state == State::kGas || t.state == State::kLiquid || NeverIons(r, t)) {
    return 0;
  }
  thread_local IonMemo memo;
  return memo.Find(r, t, ions);
}

}  // namespace

void AppendChargeSuffix(int64_t charge, std::string* out) {
  if (charge == 0) return;
  out->push_back('^');
  const int64_t m = charge < 0 ? -charge : charge;
  if (m != 1) AppendDecimal(m, out);
  out->push_back(charge < 0 ? '-' : '+');
}

std::string ChargeSuffix(int64_t charge) {
  std::string out;
  AppendChargeSuffix(charge, &out);
  return out;
}

void AppendIonicText(const std::vector<IonicEntry>& entries, std::string* out) {
  for (int side = 0; side < 2; ++side) {
    if (side == 1) *out += " = ";
    bool first = true;
    for (const IonicEntry& e : entries) {
      if ((e.amount < 0) != (side == 1)) continue;
      if (!first) *out += " + ";
      first = false;
      if (e.amount != 1 && e.amount != -1) AppendDecimal(BigInt(abs(e.amount)), out);
      *out += e.part.formula;
      AppendChargeSuffix(e.part.charge, out);
    }
  }
}

int IonicParts(const Reading& r, const Term& t, IonicPart parts[3]) {
  const int ions = Dissociate(r, t, parts);
  if (ions > 0) return ions;
  parts[0] = {r.Formula(t), t.charge, 1, -1};
  return 1;
}

bool NetIonicEntries(const Reading& r, const std::vector<BigInt>& coefficients,
                     std::vector<IonicEntry>* entries, bool* changed) {
  entries->clear();
  *changed = false;
  size_t listed = 0;
  for (size_t i = 0; i < r.terms.size(); ++i) {
    const Term& t = r.terms[i];
    if (coefficients[i] == 0) continue;
    if (t.electron) {
      entries->clear();
      *changed = false;
      return false;
    }
    IonicPart parts[3];
    const int n = IonicParts(r, t, parts);
    if (parts[0].ion >= 0) *changed = true;
    int64_t c = 0;
    const bool small = ToInt64(coefficients[i], &c);
    for (int k = 0; k < n; ++k) {
      const IonicPart& p = parts[k];
      // In machine words where the amount fits (every ordinary equation).
      int64_t product = 0;
      BigInt amount;
      if (small && !__builtin_mul_overflow(c, t.right ? -p.count : p.count, &product)) {
        amount = product;
      } else {
        amount = coefficients[i] * p.count;
        if (t.right) amount = -amount;
      }
      bool merged = false;
      for (IonicEntry& e : *entries) {
        if (e.part.charge == p.charge && e.part.formula == p.formula) {
          e.amount += amount;
          merged = true;
          break;
        }
      }
      if (!merged) entries->push_back({p, int(i), std::move(amount)});
    }
    ++listed;
  }
  if (entries->size() != listed) *changed = true;  // merged
  const size_t before = entries->size();
  std::erase_if(*entries, [](const IonicEntry& e) { return e.amount == 0; });
  if (entries->size() != before) *changed = true;  // cancelled
  return true;
}

IonicForm NetIonic(const Reading& r, const std::vector<BigInt>& coefficients) {
  IonicForm form;
  std::vector<IonicEntry> entries;
  if (!NetIonicEntries(r, coefficients, &entries, &form.changed)) return form;
  for (IonicEntry& e : entries) {
    form.species.push_back(
        {std::string(e.part.formula) + ChargeSuffix(e.part.charge), std::move(e.amount)});
  }
  return form;
}

std::string IonicText(const std::vector<IonicSpecies>& species) {
  std::string left, right;
  for (const IonicSpecies& s : species) {
    std::string& side = s.amount > 0 ? left : right;
    const BigInt c = s.amount > 0 ? s.amount : BigInt(-s.amount);
    if (!side.empty()) side += " + ";
    if (c != 1) side += Decimal(c);
    side += s.text;
  }
  return left + " = " + right;
}

}  // namespace varnex::chemistry
