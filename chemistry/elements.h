// What the chemistry layer knows of each element: its kind, electronegativity,
// usual oxidation states and masses. Indices are notation's periodic table
// (0 = H ... 117 = Og, then D and T, which count as hydrogen).
#pragma once

#include <span>
#include <string_view>

namespace varnex::chemistry {

inline constexpr int kH = 0, kC = 5, kN = 6, kO = 7, kF = 8;

// D and T as H; every other index as it is.
inline int Chemical(int element) { return element >= 118 ? kH : element; }

bool IsNonmetal(int element);  // H, B, C, N, O, F, Si, P, S, Cl, As, Se, Br, Te, I, At, noble gases
bool IsAlkali(int element);
bool IsAlkalineEarth(int element);  // Be Mg Ca Sr Ba Ra
// Pauling electronegativity times 100 (0 where none is tabled).
int Electronegativity(int element);
// A non-metal's lowest (most negative) state; 0 for a metal.
int LowestState(int element);
// The highest state the element reaches in its compounds (S +6, Cr +6, Mn +7,
// Fe +6, Os +8): a state above it is impossible.
int HighestState(int element);
// A metal's usual states, the commonest first; empty where none is known.
std::span<const int> UsualStates(int element);

// Masses as decimal text: the textbook's rounded value ("" where it prints
// none) and the IUPAC standard atomic weight.
std::string_view TextbookMassText(int element);
std::string_view StandardWeightText(int element);

}  // namespace varnex::chemistry
