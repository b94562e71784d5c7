// The fast search against the odometer: the same first balanced candidate,
// in the same band and pass, on the worked examples and on thousands of
// generated equations; and the exact answer where the bands cannot reach one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/fast_search_budget.h"
#include "engine/search.h"
#include "tests/engine/balance_helper.h"
#include "tests/support/equation_generator.h"
#include "tests/support/prepared_search.h"

using namespace varnex;

namespace {

enum class Agreement { kSame, kDiffer, kOdometerStopped, kNotSearched };

// Runs both searches on one equation; the odometer stops after maxTests.
Agreement Compare(const std::string& text, uint64_t maxTests, std::string* why) {
  CChemEquation eq;
  eq.SetEquation(text.data(), text.size());
  eq.Balance();
  // Only equations that reach the search (code 10 here means no positive
  // balancing, found after the checks).
  if (eq.m_error != 0 && eq.m_error != kErrUnbalanceable) return Agreement::kNotSearched;
  if (eq.m_termCount == 0 || eq.m_matrix[0][0] < 0) return Agreement::kNotSearched;
  LinkTable links;
  BuildLinks(eq, CChemEquation::CountReactants(eq.m_input), eq.m_termCount, eq.m_elementCount,
             &links);
  Coefficient slow[kMaxTerms], fast[kMaxTerms];
  SearchOutcome reference = OdometerSearch(eq, links, slow, maxTests);
  if (reference.stopped) return Agreement::kOdometerStopped;
  SearchOutcome outcome;
  PivotForm form;
  SearchPivotForm(eq, links, &form);
  FastResult result = FastSearch(eq, links, form, fast, kSearchBudget, &outcome);
  if (!reference.found) {
    if (result == FastResult::kExhausted) return Agreement::kSame;
    *why = result == FastResult::kFound ? "fast search found a candidate the odometer never meets"
                                        : "fast search gave up";
    return Agreement::kDiffer;
  }
  if (result != FastResult::kFound) {
    *why = result == FastResult::kGaveUp ? "fast search gave up" : "fast search exhausted";
    return Agreement::kDiffer;
  }
  std::vector<Coefficient> a(slow, slow + links.terms), b(fast, fast + links.terms);
  if (a != b || reference.band != outcome.band || reference.shift != outcome.shift) {
    *why = "different candidate or pass";
    return Agreement::kDiffer;
  }
  return Agreement::kSame;
}

// Runs both searches to the end on each equation.
template <size_t N>
void ExpectSameAsOdometer(const char* const (&equations)[N]) {
  for (const char* text : equations) {
    SCOPED_TRACE(text);
    std::string why;
    EXPECT_EQ(Compare(text, UINT64_MAX, &why), Agreement::kSame) << why;
  }
}

TEST(FastSearch, SameAsOdometerOnWorkedExamples) {
  const char* examples[] = {
      "H2+O2=H2O",
      "N2+H2=NH3",
      "O2=O3",
      "H2=H2",
      "Fe2O3+CO=Fe+CO2",
      "KMnO4+HCl=KCl+MnCl2+Cl2+H2O",
      "C8H18+O2=CO2+H2O",
      "C100H202+O2=CO2+H2O",
      "Cu+HNO3=Cu(NO3)2+NO+H2O",
      "Cl2+NaOH=NaCl+NaClO3+H2O",
      "Ca(OH)2+HCl=CaCl2+H2O",
      "C+O2=CO+CO2",
      "H2+O2=H2O+H2O2",
      "KClO3=KCl+O2",
      "C2H4+C3H6=C5H10",
      "NaHCO3=Na2CO3+H2O+CO2",
      "CH4+O2=CO2+H2O",
      "C300H602+O2=CO2+H2O",  // every band exhausted
  };
  ExpectSameAsOdometer(examples);
}

// Generated equations: balanceable ones built from a random positive
// coefficient vector, and arbitrary ones. The odometer is stopped where it
// would take long; each group must still compare most of its equations.
TEST(FastSearch, SameAsOdometerOnGeneratedEquations) {
  struct Group {
    const char* name;
    uint64_t seed;
    int count;
    bool balanceable;
    generated::GeneratorOptions options;
  } groups[] = {
      {"small", 1, 1500, true, {}},
      {"many terms", 2, 600, true, {4, 4, 6, 4, 3, 0.3}},
      {"large coefficients", 3, 400, true, {2, 3, 4, 9, 6, 0.5}},
      {"no brackets", 4, 500, true, {3, 3, 5, 4, 4, 0.0}},
      {"arbitrary", 5, 1500, false, {}},
  };
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    generated::EquationGenerator gen(g.seed, g.options);
    int compared = 0, searched = 0;
    for (int i = 0; i < g.count; ++i) {
      const std::string text = g.balanceable ? gen.Balanceable() : gen.Arbitrary();
      std::string why;
      Agreement a = Compare(text, 200000, &why);
      if (a == Agreement::kNotSearched) continue;
      ++searched;
      if (a == Agreement::kOdometerStopped) continue;
      ++compared;
      EXPECT_EQ(a, Agreement::kSame) << text << ": " << why;
    }
    if (g.balanceable) {
      EXPECT_GT(compared, searched * 3 / 4) << compared << " of " << searched;
    }
  }
}

// Equations on which the odometer tests millions of candidates (a tenth of a
// second to a second on this machine) before its first balanced one.
TEST(FastSearch, SameAsOdometerWhereItIsSlow) {
  const char* slow[] = {
      "C100H202+O2=CO2+H2O",
      "(K3O2)2+Cl6K2+O6=OCl+Cl5+K5",
      "S2C6+C=C4S5+C3+S6+S2",
      "NaMn2=Na2Mn5+Na6+Na5Mn2+Mn5",
      "K5H6+HK6+K6H3=K+H3",
      "S4+SNa4+Na6N5S2+K2=N3Na5S2+K5+N2",
      "C2+PS5+C6Na5=S5+Na4P2+C3+Na5S2",
  };
  ExpectSameAsOdometer(slow);
}

// The bounds the null space puts on each wheel only skip candidates that
// cannot balance: on generated equations, every answer the search without
// them gives within the step budget, the search with them gives too, in the
// same pass; it may answer where the other gave up, never the reverse. The
// groups with few elements and many terms have several independent
// balancings, where the bounds cut most; random formulas there (most without
// a balancing of small coefficients) send the search through whole passes
// that the residues of the later wheels rule out.
TEST(FastSearch, BoundsNeverLoseAnAnswer) {
  struct Group {
    const char* name;
    uint64_t seed;
    int count;
    generated::GeneratorOptions options;
    bool arbitrary = false;
  } groups[] = {
      {"small", 21, 1500, {}},
      {"many terms", 22, 600, {4, 4, 6, 4, 3, 0.3}},
      {"several balancings", 23, 400, {6, 6, 3, 4, 4, 0.2}},
      {"many terms, few elements", 24, 150, {8, 8, 4, 3, 3, 0.0}},
      {"random formulas, many terms", 25, 300, {8, 8, 5, 9, 1, 0.0}, true},
  };
  int gainedTotal = 0;
  for (const Group& g : groups) {
    SCOPED_TRACE(g.name);
    generated::EquationGenerator gen(g.seed, g.options);
    for (int i = 0; i < g.count; ++i) {
      const std::string text = g.arbitrary ? gen.Arbitrary() : gen.Balanceable();
      CChemEquation eq;
      eq.SetEquation(text.data(), text.size());
      eq.Balance();
      if (eq.m_error != 0 && eq.m_error != kErrUnbalanceable) continue;
      if (eq.m_termCount == 0 || eq.m_matrix[0][0] < 0) continue;
      LinkTable links;
      BuildLinks(eq, CChemEquation::CountReactants(eq.m_input), eq.m_termCount, eq.m_elementCount,
                 &links);
      PivotForm form;
      SearchPivotForm(eq, links, &form);
      Coefficient before[kMaxTerms], after[kMaxTerms];
      SearchOutcome was, now;
      const FastResult old =
          FastSearch(eq, links, form, before, kSearchBudget, &was, Pruning::kNone);
      const FastResult result = FastSearch(eq, links, form, after, kSearchBudget, &now);
      if (old == FastResult::kGaveUp) {
        gainedTotal += result != FastResult::kGaveUp;
        continue;
      }
      ASSERT_EQ(result, old) << text;
      if (old != FastResult::kFound) continue;
      EXPECT_EQ(std::vector<Coefficient>(after, after + links.terms),
                std::vector<Coefficient>(before, before + links.terms))
          << text;
      EXPECT_EQ(now.band, was.band) << text;
      EXPECT_EQ(now.shift, was.shift) << text;
    }
  }
  // The groups are chosen so that the bounds matter somewhere.
  EXPECT_GT(gainedTotal, 0);
}

// The two equations whose many independent balancings made the search
// without bounds spend its whole budget: with the bounds they get the band
// search's own answer, the one the unbounded search reaches when given time.
TEST(FastSearch, BoundsReachTheAnswerOfFamilies) {
  const char* families[] = {
      "O2+Fe+Al+Cr=FeO+Fe2O3+Fe3O4+Al2O3+Cr2O3+CrO3",
      "O2+O3+C+NO+N2O+NO2+N2O4=CO+CO2+N2",
  };
  for (const char* text : families) {
    SCOPED_TRACE(text);
    const PreparedSearch prepared(text);
    const CChemEquation& eq = prepared.eq;
    const LinkTable& links = prepared.links;
    const PivotForm& form = prepared.form;
    Coefficient bounded[kMaxTerms], plain[kMaxTerms];
    SearchOutcome a, b;
    ASSERT_EQ(FastSearch(eq, links, form, plain, kSearchBudget, &b, Pruning::kNone),
              FastResult::kGaveUp);
    ASSERT_EQ(FastSearch(eq, links, form, bounded, kSearchBudget, &a), FastResult::kFound);
    ASSERT_EQ(FastSearch(eq, links, form, plain, 100 * kSearchBudget, &b, Pruning::kNone),
              FastResult::kFound);
    EXPECT_EQ(std::vector<Coefficient>(bounded, bounded + links.terms),
              std::vector<Coefficient>(plain, plain + links.terms));
    EXPECT_EQ(a.band, b.band);
    EXPECT_EQ(a.shift, b.shift);
  }
}

// Two wheels after the last pivot, one bounding it from above and one from
// below as the first pivot grows, leave it no value for any value of the
// first pivot; neither does that alone. The search settles that no candidate
// exists where the one without bounds spends its budget.
TEST(FastSearch, PairsOfLaterWheelsRuleOutWhatNeitherDoesAlone) {
  const PreparedSearch prepared("C5H5+N38O6=N557+HO97+C8H4+H38C5+H7");
  Coefficient x[kMaxTerms];
  SearchOutcome plain, bounded;
  EXPECT_EQ(FastSearch(prepared.eq, prepared.links, prepared.form, x, kSearchBudget, &plain,
                       Pruning::kNone),
            FastResult::kGaveUp);
  EXPECT_EQ(FastSearch(prepared.eq, prepared.links, prepared.form, x, 10 * kSearchBudget, &plain,
                       Pruning::kNone),
            FastResult::kExhausted);
  EXPECT_EQ(FastSearch(prepared.eq, prepared.links, prepared.form, x, kSearchBudget, &bounded),
            FastResult::kExhausted);
  EXPECT_LT(bounded.steps, kSearchBudget / 100);
}

// Where the bounds charge the plain search's whole budget early (it gives up
// on these), the search with them goes on for at most fast::kStepsBeyond
// steps, the lines of the last pivot included, and then gives up too rather
// than answer where the plain search does not.
TEST(FastSearch, StepsBeyondThePlainBudgetAreBounded) {
  const char* equations[] = {
      "P4Si6+K7+K9+Si8Ca3P+Ca5K5P2+Si2P4+P4Si6+K9Si+Ca8=Ca8Si8P6+K5Ca8P8+K2",
      "S7Fe7C7+H5CFe7+C7Fe2N+C2+N3C2+N8+H2C4Fe6+C+C8Fe3=H6+S2Fe5+S2Fe6+Fe4N6+S7Fe3C3+C4N6+C9",
      "Mn4+K9N6C7+Mg3+K9Fe4+FeMn2=K5Fe+N2Mn6+Mn5+Mn4C2+Fe+N3+K5C7+Mg7K7N3",
      "SC3+C+H556C5+O8N5N410+H10S9+N26H+O2+O6H+H5N+N7=N9S4+C31+C13+C5H3S4+N4C8S9+N6O325C199+"
      "N9S3+HC8O6",
  };
  for (const char* text : equations) {
    SCOPED_TRACE(text);
    const PreparedSearch p(text);
    Coefficient x[kMaxTerms];
    SearchOutcome plain, bounded;
    ASSERT_EQ(FastSearch(p.eq, p.links, p.form, x, kSearchBudget, &plain, Pruning::kNone),
              FastResult::kGaveUp);
    EXPECT_EQ(FastSearch(p.eq, p.links, p.form, x, kSearchBudget, &bounded), FastResult::kGaveUp);
    EXPECT_LE(bounded.steps, 2 * fast::kStepsBeyond);
  }
}

// Where the bands cannot reach a balancing, the exact one is written; where
// no balancing has all coefficients positive, code 10.
TEST(FastSearch, ExactAnswerBeyondTheBands) {
  struct Case {
    const char* input;
    int code;
    const char* expected;
  } cases[] = {
      {"C300H602+O2=CO2+H2O", 0, "2C300H602+901O2=600CO2+602H2O"},
      {"CH1000=CH2+CH2000", 0, "999CH1000=500CH2+499CH2000"},
      {"CH999=CH2+CH2000", 0, "1998CH999=1001CH2+997CH2000"},
      {"C1000H2002+O2=CO2+H2O", 0, "2C1000H2002+3001O2=2000CO2+2002H2O"},
      // Coefficients of five digits are written in full.
      {"C9999H9998+O2=CO2+H2O", 0, "2C9999H9998+24997O2=19998CO2+9998H2O"},
      // Balancings exist, but none with all coefficients positive.
      {"H2+O2=H2O+O2+H2O2+O3+O4", 0, nullptr},
      {"H2O+O2=H2O+O2", 0, "H2O+O2=H2O+O2"},
      {"H2O+CO=H2O+CO2", kErrUnbalanceable, nullptr},
      {"CO+O2=CO2+C", 0, "4CO+O2=3CO2+C"},
      {"H2+O2+N2=H2O+NO2+NO", 0, nullptr},
      // Several independent balancings beyond the bands: the positive whole
      // numbers of smallest sum, not a scaled vertex of the fractions.
      {"C1000H2002+O2+O3=CO2+H2O", 0, "C1000H2002+2O2+999O3=1000CO2+1001H2O"},
      {"C1000H2002+O3+O2=CO2+H2O", 0, "C1000H2002+999O3+2O2=1000CO2+1001H2O"},
      {"C700H1402+O2=CO+CO2+H2O", 0, "C700H1402+701O2=699CO+CO2+701H2O"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    Outcome out = BalanceText(c.input);
    EXPECT_EQ(out.code, c.code);
    if (c.expected != nullptr) {
      EXPECT_EQ(out.text, c.expected);
    }
  }
}

}  // namespace

namespace {

// Values of a cycle that a derived product or the next wheel refuses are
// counted, not visited: with any budget, the search spends the same steps,
// gives up exactly where visiting them one by one would, and finds the same
// candidate otherwise.
TEST(FastSearch, CountedValuesGiveUpWhereVisitedOnesDo) {
  const struct {
    const char* text;
    SearchPath path;  // the path the case is there for
  } cases[] = {
      // A pivot with a derived product, before a determined wheel: its
      // cycles are counted.
      {"HS6N2+H5C7N9+N5O4C+N3+P2+H8S5P2=H81+S+N18H20C+P4C9O", SearchPath::kCycle},
      // A determined wheel after a pivot refuses most of its values.
      {"O4+C6+O7+C2H5+NS5O5=SN8+O4+N17+O25+C3H6S5+O3N9+SN4+N8O2H+C3N27+N4S", SearchPath::kCycle},
      // Families the band search answers.
      {"O2+Fe+Al+Cr=FeO+Fe2O3+Fe3O4+Al2O3+Cr2O3+CrO3", SearchPath::kBoundCut},
      {"O2+O3+C+NO+N2O+NO2+N2O4=CO+CO2+N2", SearchPath::kBoundCut},
      {"K4Fe(CN)6+KMnO4+H2SO4=KHSO4+Fe2(SO4)3+MnSO4+HNO3+CO2+H2O", SearchPath::kLine},
      // Products derived from a pivot wheel that accept all its values.
      {"C57+NS5P4+O5C7+S3H+C4=P9N6+C19+S483+P3C20H+O9", SearchPath::kCycle},
      // Whole passes skipped by the residues of later wheels.
      {"SC3+C+H556C5+O8N5N410+H10S9+N26H+O2+O6H+H5N+N7=N9S4+C31+C13+C5H3S4+N4C8S9+N6O325C199+"
       "N9S3+HC8O6",
       SearchPath::kResidueCut},
      // Later wheels fixed early, or by one later pivot.
      {"CS9+S6H9+HN5C2+C9O2H7+S12+S7+S6=S5H74+H8N46O12+S90+SO8C345+S94", SearchPath::kSettledCut},
      // Bounds that do not pay, dropped.
      {"O2+H10C12+H5N2+HON+C8O4+N15H2+N65H3O4+C5+O7C8+H3=H8C4N3+ON42+C18O6H3+C3+NC5+N17C9",
       SearchPath::kBoundsDropped},
      // Two determined wheels after a pivot.
      {"S8+O102C9+H4+P7O9+C9OP6+H2C4N2=N6CH5+H2P9+N3C8+O56+S5N4+S3+SO6+O245PC5+O5+O",
       SearchPath::kSecondWheel},
      // Two pivots in a row before a determined wheel, walked together once
      // the bounds are dropped; here the bounds' own work at the first of
      // the two drops them, after they had cut that pivot's cycle.
      {"C2P5+H5P7+O4+O7C2+N5C3+S3O7C7+CS5O8+CN7+S3+N27=H8P2O20+C3P2+N8P25H+S5N7",
       SearchPath::kPairWalk},
      // The same walk with a product derived from the second pivot, and a
      // pivot after the determined wheel.
      {"C8S4H6+CH9+H3P9N2+H6+N5+P5C9P+N5C3O5=C9P7H2+S4N5H+H5P4O3+C5N5S4+C3S6+C17H6N4+S+S5",
       SearchPath::kPairWalk},
      // The walk on through the cycle of the pivot after the determined
      // wheel, counted from the two wheels after that pivot.
      {"H5C6+O89N5H9+O56+S5+N8P11S6+N3H4+PO2N6=HP+S6+P6N4S5+H7C781N8+H3+C3+C4P2O132+NC586O2+O+O8",
       SearchPath::kWalkCycleCount},
      {"N9O+P2S3H4+H7+HN4+P7S4C7=H2SC8+H7+N13C5H3+P7S6+O4+C8+O6S2+C2+N6O3+O5P3",
       SearchPath::kWalkCycleCount},
      // Three pivots in a row before a determined wheel, with a product
      // derived from the second that takes every value.
      {"O10S5S6+S19C9+SO7C15+C5+C2+O6N4+H8S3O2=C24N3+O8C2+N11+S+H23+O5N45C3+S21N7",
       SearchPath::kTripleWalk},
      // Pivots and determined wheels in turn: the cycle of one pivot counts
      // the next pivot's from the two determined wheels after it.
      {"C56O5P2+C81S6+C23O8P2+HC+N6P5+S49C82P2+P4C6N2=P6N6H+N2+O8P3+O5H6P5+O3+C23O8+S3S8C59+S2+"
       "H3O6+S",
       SearchPath::kCycleCount},
      // The same count followed through one more pivot's cycle.
      {"N3+C8P2+N9+H40+O3C4+N9+S9+N12H61+P6O27+P2H5=P19C6+C4+C15+S19O5N7+H2+H42+H81O3N3",
       SearchPath::kDeeperCount},
      // Many lines of the last pivot, their congruences combined in a fixed
      // order.
      {"H16+C8N+C5OS14+C73=C4C3O14+H56+S4C13+C9O2N66", SearchPath::kPreparedLine},
      // Two wheels after the last pivot confine it from opposite sides:
      // together they rule out the first pivot's whole cycle.
      {"C5H5+N38O6=N557+HO97+C8H4+H38C5+H7", SearchPath::kPairBound},
      // Determined wheels after a pivot that do not read it refuse every
      // value of its cycle at the same wheel, many times before the
      // candidate is found. (Where a search gives up, a miscount of steps
      // counted at once only moves where in the tree it stops, not the
      // steps it reports; a candidate found shows it.)
      {"H3+H67+O7+CS6+O9P2N+H43+P4N3=P2S9+O27S9H51+C9N7O68+H58+H", SearchPath::kFixedWheel},
      // Nothing below the first pivot reads it: after one value's subtree,
      // the others are counted at once, many times before the candidate.
      {"H16+C8N+C5OS14+C73=C4C3O14+H56+S3C13+C9O2N66", SearchPath::kSameSubtree},
      // A pivot followed by a wheel that does not read it: the bounds still
      // rule out its whole cycle through the wheel after that.
      {"N56O44+N84+C44H30=C63+N15+O21H59O954+N9", SearchPath::kBoundCut},
      // Three pivots in a row whose pair walk has few values: walks with no
      // value to look at are counted from the residue of their first row,
      // not run, most of the way to the candidate.
      {"P2O10+H3O5+O8+H8P4+S3O11+S81H4P56+C10P4+O7N5=N32+C28SO6+P23O5+O39H4+S38O2H3+S93+S45+"
       "S34HS4",
       SearchPath::kWalkCountedAhead},
      // Pairs walked with three determined wheels after the determined one,
      // each checked before a value is visited; most values the last refuses.
      {"N2H7+S7+OC6+N6H7+N8+O3+O7+CNO8=O18C3+OSN6+N6HC3+S+H7O12+H22N3+N4+N",
       SearchPath::kLaterCheck},
      // The same checks made ahead of a walk of three pivots with few values:
      // walks where no value passes them are counted, not run.
      {"P3C9+H7C7O14+C2H4+P5P9+S7+H8C4+C6PN2=H7H9S3+P13HC7+S2+P9C4O+C75+O4+O7+H8N9S3",
       SearchPath::kWalkCountedAhead},
      // A pair walk whose count of the pivot cycle after it follows the
      // values on through two more pivots' cycles.
      {"H5HO9+O2N6C5+S4N5H9+HO4+S+HC4=S6+C5S3+N6+H5N5O6+O4H8C6+O8H4+O7C3+O8C4+C22+C8",
       SearchPath::kDeeperCount},
      // The same count through two determined wheels between two pivots,
      // and through three.
      {"O6C9S4+C9HC7+N8C6+S6C2+C8+S6+N7C9+OS3+C9S2=S2OC3+S4SH+O+N7S2C10+S7+C62N8H4+C4+C21H6+H4+H33",
       SearchPath::kWideGap},
      {"O2H+P2N3+H4+C6O2H5+C8S6+C6+C4P6N8=S2H2+H5O6P9+H2N8C8+C14NS7+H2P9S5+P+N9+SN5+N63+N2",
       SearchPath::kWideGap},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const PreparedSearch prepared(c.text);
    const CChemEquation& eq = prepared.eq;
    const LinkTable& links = prepared.links;
    const PivotForm& form = prepared.form;
    {
      // The case still takes the path it is there for.
      Coefficient x[kMaxTerms];
      SearchOutcome outcome;
      FastSearch(eq, links, form, x, kSearchBudget, &outcome);
      EXPECT_GT(outcome.Taken(c.path), 0u) << PathName(c.path);
    }
    for (uint64_t budget = 7; budget <= kSearchBudget; budget = budget * 3 / 2 + 1) {
      Coefficient counted[kMaxTerms], visited[kMaxTerms];
      SearchOutcome a, b;
      const FastResult ra = FastSearch(eq, links, form, counted, budget, &a);
      const FastResult rb =
          FastSearch(eq, links, form, visited, budget, &b, Pruning::kBoundsStepwise);
      ASSERT_EQ(ra, rb) << "budget " << budget;
      EXPECT_EQ(a.steps, b.steps) << "budget " << budget;
      if (ra != FastResult::kFound) continue;
      EXPECT_EQ(std::vector<Coefficient>(counted, counted + links.terms),
                std::vector<Coefficient>(visited, visited + links.terms));
      EXPECT_EQ(a.band, b.band);
      EXPECT_EQ(a.shift, b.shift);
    }
  }
}

}  // namespace
