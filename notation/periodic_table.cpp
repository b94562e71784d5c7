#include "notation/periodic_table.h"

namespace varnex::notation {
namespace {

// In order of atomic number, then D and T.
constexpr std::string_view kSymbols[] = {
    "H",  "He", "Li", "Be", "B",  "C",  "N",  "O",  "F",  "Ne", "Na", "Mg", "Al", "Si", "P",
    "S",  "Cl", "Ar", "K",  "Ca", "Sc", "Ti", "V",  "Cr", "Mn", "Fe", "Co", "Ni", "Cu", "Zn",
    "Ga", "Ge", "As", "Se", "Br", "Kr", "Rb", "Sr", "Y",  "Zr", "Nb", "Mo", "Tc", "Ru", "Rh",
    "Pd", "Ag", "Cd", "In", "Sn", "Sb", "Te", "I",  "Xe", "Cs", "Ba", "La", "Ce", "Pr", "Nd",
    "Pm", "Sm", "Eu", "Gd", "Tb", "Dy", "Ho", "Er", "Tm", "Yb", "Lu", "Hf", "Ta", "W",  "Re",
    "Os", "Ir", "Pt", "Au", "Hg", "Tl", "Pb", "Bi", "Po", "At", "Rn", "Fr", "Ra", "Ac", "Th",
    "Pa", "U",  "Np", "Pu", "Am", "Cm", "Bk", "Cf", "Es", "Fm", "Md", "No", "Lr", "Rf", "Db",
    "Sg", "Bh", "Hs", "Mt", "Ds", "Rg", "Cn", "Nh", "Fl", "Mc", "Lv", "Ts", "Og", "D",  "T",
};

// Symbol index by its letters: [upper - 'A'][lower - 'a' + 1], column 0 for a
// one-letter symbol; -1 where there is none. Built once at compile time.
struct Lookup {
  signed char index[26][27];
  constexpr Lookup() : index{} {
    for (auto& row : index) {
      for (auto& cell : row) cell = -1;
    }
    for (int i = 0; i < int(std::size(kSymbols)); ++i) {
      std::string_view s = kSymbols[i];
      index[s[0] - 'A'][s.size() == 2 ? s[1] - 'a' + 1 : 0] = static_cast<signed char>(i);
    }
  }
};

constexpr Lookup kLookup;

}  // namespace

int ElementIndex(std::string_view symbol) {
  if (symbol.empty() || symbol.size() > 2 || symbol[0] < 'A' || symbol[0] > 'Z') return -1;
  if (symbol.size() == 1) return kLookup.index[symbol[0] - 'A'][0];
  if (symbol[1] < 'a' || symbol[1] > 'z') return -1;
  return kLookup.index[symbol[0] - 'A'][symbol[1] - 'a' + 1];
}

std::string_view ElementSymbol(int index) { return kSymbols[index]; }

}  // namespace varnex::notation
