#include "chemistry/completion.h"

#include <array>

#include "chemistry/redox.h"
#include "notation/reading.h"

namespace varnex::chemistry {
namespace {

using notation::Reading;
using notation::Term;

enum class Side { kNone, kLeft, kRight };

struct Offer {
  const char* text;  // as added to the equation
  int hydrogen, oxygen;
  int64_t charge;
};

constexpr Offer kHydrogenIon{"H^+", 1, 0, 1};
constexpr Offer kHydroxide{"OH^-", 1, 1, -1};
constexpr Offer kWater{"H2O", 2, 1, 0};

struct Placement {
  const Offer* first;
  Side firstSide;
  const Offer* second;
  Side secondSide;
};

bool Holds(const Reading& r, const Offer& o) {
  for (const Term& t : r.terms) {
    if (t.electron || t.charge != o.charge) continue;
    int64_t h = 0, oxygen = 0, other = 0;
    for (uint32_t i = t.atomsBegin; i < t.atomsEnd; ++i) {
      const int e = r.atoms[i].element;
      if (e == 0) {
        h = r.atoms[i].count;
      } else if (e == 7) {
        oxygen = r.atoms[i].count;
      } else {
        ++other;
      }
    }
    if (other == 0 && h == o.hydrogen && oxygen == o.oxygen) return true;
  }
  return false;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The placements a medium allows, fewest added species first.
std::vector<Placement> Placements(Medium medium, bool hasWater, bool hasIon) {
  std::vector<Placement> out;
  const Offer* ion = medium == Medium::kBase ? &kHydroxide : &kHydrogenIon;
  const Offer* water = hasWater ? nullptr : &kWater;
  std::vector<std::pair<const Offer*, Side>> ions;
  std::vector<std::pair<const Offer*, Side>> waters{{nullptr, Side::kNone}};
  if (water != nullptr) {
    waters.push_back({water, Side::kLeft});
    waters.push_back({water, Side::kRight});
  }
  ions.push_back({nullptr, Side::kNone});
  if (medium == Medium::kNeutral) {
    if (!hasIon) {
      ions.push_back({&kHydroxide, Side::kRight});
      ions.push_back({&kHydrogenIon, Side::kRight});
    }
  } else if (!hasIon) {
    ions.push_back({ion, Side::kLeft});
    ions.push_back({ion, Side::kRight});
  }
  for (int added = 0; added <= 2; ++added) {
    for (const auto& i : ions) {
      for (const auto& w : waters) {
        if ((i.first != nullptr) + (w.first != nullptr) != added) continue;
        out.push_back({i.first, i.second, w.first, w.second});
      }
    }
  }
  return out;
}

struct Built {
  std::unique_ptr<std::string> text;
  int leftAdded = 0, rightAdded = 0;
};

Built Build(const Reading& r, std::string_view skeleton, const Placement& p) {
  Built b;
  std::string left(Trim(skeleton.substr(r.start, r.arrowBegin - r.start)));
  std::string right(Trim(skeleton.substr(r.arrowEnd)));
  const std::string_view arrow = skeleton.substr(r.arrowBegin, r.arrowEnd - r.arrowBegin);
  for (const auto& [offer, side] : {std::pair{p.first, p.firstSide}, {p.second, p.secondSide}}) {
    if (offer == nullptr) continue;
    std::string& s = side == Side::kLeft ? left : right;
    s += " + ";
    s += offer->text;
    ++(side == Side::kLeft ? b.leftAdded : b.rightAdded);
  }
  b.text = std::make_unique<std::string>(left + " " + std::string(arrow) + " " + right);
  return b;
}

}  // namespace

bool ParseMedium(std::string_view text, Medium* medium) {
  if (text == "acid" || text == "acidic") {
    *medium = Medium::kAcid;
  } else if (text == "base" || text == "basic" || text == "alkaline") {
    *medium = Medium::kBase;
  } else if (text == "neutral") {
    *medium = Medium::kNeutral;
  } else {
    return false;
  }
  return true;
}

Completion Complete(std::string_view skeleton, Medium medium) {
  Completion best;
  Reading r;
  notation::Read(skeleton, notation::PlusRule::kTextbook, notation::BareSignRule::kDigitIsCharge,
                 &r);
  if (medium == Medium::kNone || !r.ok() || r.arrowEnd == 0) {
    best = AnswerEquation(skeleton, false, Medium::kNone);
    best.medium = medium;
    best.skeleton = std::string(skeleton);
    return best;
  }
  const bool hasWater = Holds(r, kWater);
  const bool hasIon = Holds(r, kHydrogenIon) || Holds(r, kHydroxide);
  // Of the placements that balance: the fewest distinct changes of state
  // (no oxygen at -2 made into O2 because water was left out), then the
  // fewest species added, then the usual sides.
  size_t bestChanges = SIZE_MAX;
  int bestAdded = 3;
  Completion failed;
  int failedAdded = -1;
  size_t failedOff = SIZE_MAX;
  for (const Placement& p : Placements(medium, hasWater, hasIon)) {
    Built b = Build(r, skeleton, p);
    const int added = b.leftAdded + b.rightAdded;
    Completion c;
    c.text = std::move(b.text);
    c.answer = notation::BalanceNotation(*c.text, false);
    const Reading& cr = c.answer.reading;
    c.added.assign(cr.terms.size(), false);
    if (cr.ok()) {
      for (int k = 0; k < b.leftAdded; ++k) c.added[size_t(cr.reactants - 1 - k)] = true;
      for (int k = 0; k < b.rightAdded; ++k) c.added[cr.terms.size() - 1 - size_t(k)] = true;
    }
    if (c.answer.code != 0) {
      // The report of a completion that cannot balance: the placement that
      // leaves the fewest elements (not counting the charge) on one side, then
      // the one adding fewest (Cu = Cu^2+ is told that its charge stays off).
      size_t off = 0;
      for (int row : c.answer.oneSideRows)
        off += c.answer.rows[size_t(row)] != notation::kChargeRow;
      if (failed.text == nullptr || off < failedOff || (off == failedOff && added < failedAdded)) {
        failedOff = off;
        failedAdded = added;
        failed = std::move(c);
      }
      continue;
    }
    c.determined = ApplyDeterminedBalancing(&c.answer);
    c.completed = true;
    c.medium = medium;
    // The changes of the first placement that balances are counted only
    // when a second one balances too.
    if (!best.completed) {
      bestAdded = added;
      best = std::move(c);
      continue;
    }
    if (bestChanges == SIZE_MAX) {
      const notation::Answer& b = best.answer;
      bestChanges = AnalyseTransfers(b.reading, b.coefficients).transfers.size();
    }
    const size_t changes = AnalyseTransfers(cr, c.answer.coefficients).transfers.size();
    if (changes < bestChanges || (changes == bestChanges && added < bestAdded)) {
      bestChanges = changes;
      bestAdded = added;
      best = std::move(c);
    }
  }
  Completion& out = best.completed ? best : failed;
  out.medium = medium;
  out.skeleton = std::string(skeleton);
  return std::move(out);
}

Completion AnswerEquation(std::string_view equation, bool strict, Medium medium) {
  Completion c;
  AnswerEquation(equation, strict, medium, &c);
  return c;
}

const Completion& ThreadAnswer(std::string_view equation, bool strict, Medium medium) {
  thread_local Completion c;
  if (c.text && c.text->size() > kKeptEquation) c = Completion{};
  AnswerEquation(equation, strict, medium, &c);
  return c;
}

void AnswerEquation(std::string_view equation, bool strict, Medium medium, Completion* out) {
  if (medium != Medium::kNone && !strict) {
    *out = Complete(equation, medium);
    return;
  }
  Completion& c = *out;
  if (!c.text) c.text = std::make_unique<std::string>();
  c.text->assign(equation);
  c.skeleton.clear();
  c.strict = strict;
  c.medium = Medium::kNone;
  notation::BalanceNotation(*c.text, strict, &c.answer);
  c.determined = !strict && ApplyDeterminedBalancing(&c.answer);
  c.added.assign(c.answer.reading.terms.size(), false);
  c.completed = c.answer.code == 0;
}

}  // namespace varnex::chemistry
