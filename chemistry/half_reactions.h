// The two half-reactions of a redox equation, worked as the half-reaction
// (ion-electron) method works them.
//
// A molecular equation is first written as its net ionic equation (ionic.h):
// Zn + CuSO4 = ZnSO4 + Cu gives Zn = Zn^2+ + 2e^- and Cu^2+ + 2e^- = Cu, as
// textbooks write them. H^+, OH^- and H2O are the medium's; every other
// species must fall into the oxidation group, the reduction group or (a
// species whose changing atoms partly rise and partly fall, as Cl2 in
// 3Cl2 + 6OH^- = 5Cl^- + ClO3^- + 3H2O) both, in the proportion its atoms
// go; a species that keeps part of its changing element unchanged, or a
// spectator that does not cancel, leaves no half-reactions. Each half is
// balanced in the equation's medium: OH^- and H2O where the equation has
// OH^-, else H^+ and H2O.
#pragma once

#include <string>
#include <vector>

#include "chemistry/ionic.h"
#include "chemistry/redox.h"

namespace varnex::chemistry {

struct HalfTerm {
  std::string text;    // as the notation reads it: "ClO3^-"
  BigInt coefficient;  // left of the arrow positive, right negative
};

// One half-reaction worked in turn.
struct HalfWork {
  bool oxidation = false;
  // Its species with the atoms other than O and H balanced, in smallest
  // whole numbers.
  std::vector<HalfTerm> species;
  // Balanced as in acid: H2O for the oxygen, then H^+ for the hydrogen (on
  // the left when positive), then electrons for the charge (on the left
  // when positive, so an oxidation's are negative).
  BigInt water, hydrogen, electrons;
  // In base the H^+ are taken up by as many OH^- added to both sides.
  bool base = false;
  // The whole half-reaction: species, then H^+ or OH^-, H2O and e^-, by a
  // common factor where one remains.
  std::vector<HalfTerm> terms;
  BigRational multiplier;  // adds it into the (net ionic) equation as balanced
};

struct HalfPlan {
  std::vector<IonicSpecies> ionic;  // the net species the halves add up to
  bool molecular = false;           // the net ionic equation differs from the equation
  std::vector<HalfWork> halves;     // oxidation, reduction; empty where there are none
};

// Whether a term is H_hydrogen O_oxygen with the charge and nothing else
// (H2O: 2, 1, 0; OH^-: 1, 1, -1; H^+: 1, 0, 1).
bool IsSpecies(const notation::Reading& reading, const notation::Term& term, int hydrogen,
               int oxygen, int64_t charge);

// The half-reactions of an analysed redox equation (analysis from
// AnalyseTransfers of the same reading and coefficients: its states are
// used). They are worked in 64-bit fractions and again in arbitrary
// precision where those overflow; exact: in arbitrary precision throughout
// (the same answers, slower).
HalfPlan PlanHalfReactions(const notation::Reading& reading,
                           const std::vector<BigInt>& coefficients, const RedoxAnalysis& analysis,
                           bool exact = false);

// Fills analysis->halves and analysis->ionic.
void FindHalfReactions(const notation::Reading& reading, const std::vector<BigInt>& coefficients,
                       RedoxAnalysis* analysis);

// "MnO4^- + 8H^+ + 5e^- = Mn^2+ + 4H2O"; arrow " = " or " → ".
std::string HalfText(const std::vector<HalfTerm>& terms, const char* arrow = " = ");

}  // namespace varnex::chemistry
