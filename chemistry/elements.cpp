#include "chemistry/elements.h"

#include <array>
#include <cstddef>
#include <utility>

namespace varnex::chemistry {
namespace {

constexpr int kElements = 118;

// Pauling electronegativities x 100, H to Og (0: none tabled).
constexpr int kElectronegativity[kElements] = {
    220, 0,   98,  157, 204, 255, 304, 344, 398, 0,                                       // H-Ne
    93,  131, 161, 190, 219, 258, 316, 0,                                                 // Na-Ar
    82,  100, 136, 154, 163, 166, 155, 183, 188, 191,                                     // K-Ni
    190, 165, 181, 201, 218, 255, 296, 300,                                               // Cu-Kr
    82,  95,  122, 133, 160, 216, 190, 220, 228, 220,                                     // Rb-Pd
    193, 169, 178, 196, 205, 210, 266, 260,                                               // Ag-Xe
    79,  89,  110, 112, 113, 114, 113, 117, 120, 120, 110, 122, 123, 124, 125, 110, 127,  // Cs-Lu
    130, 150, 236, 190, 220, 220, 228, 254, 200, 162, 233, 202, 200, 220, 220,            // Hf-Rn
    70,  90,  110, 130, 150, 138, 136, 128, 113, 128, 130, 130, 130, 130, 130, 130, 130,  // Fr-Lr
};

// Textbook rounded relative atomic masses (相对原子质量, as printed in Chinese
// secondary-school textbooks and exam papers); "" where none is printed.
constexpr std::string_view kTextbookMass[kElements] = {
    "1",     "4",     "7",   "9",   "11",  "12",  "14",   "16",  "19",  "20",   // H-Ne
    "23",    "24",    "27",  "28",  "31",  "32",  "35.5", "40",                 // Na-Ar
    "39",    "40",    "45",  "48",  "51",  "52",  "55",   "56",  "59",  "59",   // K-Ni
    "64",    "65",    "70",  "73",  "75",  "79",  "80",   "84",                 // Cu-Kr
    "85.5",  "88",    "89",  "91",  "93",  "96",  "",     "101", "103", "106",  // Rb-Pd
    "108",   "112",   "115", "119", "122", "128", "127",  "131",                // Ag-Xe
    "133",   "137",   "139", "140", "141", "144", "",     "150", "152", "157",
    "159",   "162.5", "165", "167", "169", "173", "175",  // Cs-Lu
    "178.5", "181",   "184", "186", "190", "192", "195",  "197", "201", "204",
    "207",   "209",   "",    "",    "",  // Hf-Rn
    "",      "",      "",    "232", "231", "238", "",     "",    "",    "",
    "",      "",      "",    "",    "",    "",    "",  // Fr-Lr
};

// IUPAC standard atomic weights, abridged to five significant figures
// (IUPAC CIAAW, "Standard atomic weights of the elements 2021", Pure Appl.
// Chem. 2022; conventional values for elements given as intervals). For an
// element without a standard atomic weight, the mass number of its
// longest-lived isotope, as the same table lists it in brackets.
constexpr std::string_view kStandardWeight[kElements] = {
    "1.0080", "4.0026", "6.94",   "9.0122", "10.81",  "12.011", "14.007", "15.999", "18.998",
    "20.180",                                                                       // H-Ne
    "22.990", "24.305", "26.982", "28.085", "30.974", "32.06",  "35.45",  "39.95",  // Na-Ar
    "39.098", "40.078", "44.956", "47.867", "50.942", "51.996", "54.938", "55.845", "58.933",
    "58.693",                                                                        // K-Ni
    "63.546", "65.38",  "69.723", "72.630", "74.922", "78.971", "79.904", "83.798",  // Cu-Kr
    "85.468", "87.62",  "88.906", "91.224", "92.906", "95.95",  "97",     "101.07", "102.91",
    "106.42",                                                                        // Rb-Pd
    "107.87", "112.41", "114.82", "118.71", "121.76", "127.60", "126.90", "131.29",  // Ag-Xe
    "132.91", "137.33", "138.91", "140.12", "140.91", "144.24", "145",    "150.36", "151.96",
    "157.25", "158.93", "162.50", "164.93", "167.26", "168.93", "173.05", "174.97",  // Cs-Lu
    "178.49", "180.95", "183.84", "186.21", "190.23", "192.22", "195.08", "196.97", "200.59",
    "204.38", "207.2",  "208.98", "209",    "210",    "222",  // Hf-Rn
    "223",    "226",    "227",    "232.04", "231.04", "238.03", "237",    "244",    "243",
    "247",    "247",    "251",    "252",    "257",    "258",    "259",    "262",  // Fr-Lr
    "267",    "268",    "269",    "270",    "269",    "278",    "281",    "282",    "285",
    "286",    "289",    "290",    "293",    "294",    "294",  // Rf-Og
};

struct Usual {
  int index;
  std::array<int, 5> states;
  int count;
};

// Usual oxidation states of metals in compounds, the commonest first (the
// one tried first where the rules leave two elements open).
constexpr Usual kUsual[] = {
    {2, {1}, 1},
    {3, {2}, 1},
    {10, {1}, 1},
    {11, {2}, 1},
    {12, {3}, 1},
    {18, {1}, 1},
    {19, {2}, 1},
    {20, {3}, 1},
    {21, {4, 3, 2}, 3},
    {22, {5, 4, 3, 2}, 4},
    {23, {3, 6, 2}, 3},        // Cr
    {24, {2, 4, 7, 6, 3}, 5},  // Mn
    {25, {2, 3}, 2},           // Fe
    {26, {2, 3}, 2},
    {27, {2, 3}, 2},
    {28, {2, 1}, 2},
    {29, {2}, 1},
    {30, {3}, 1},
    {31, {4, 2}, 2},
    {36, {1}, 1},
    {37, {2}, 1},
    {38, {3}, 1},
    {39, {4}, 1},
    {40, {5}, 1},
    {41, {6, 4}, 2},
    {43, {3, 4}, 2},
    {44, {3}, 1},
    {45, {2, 4}, 2},
    {46, {1}, 1},
    {47, {2}, 1},
    {48, {3}, 1},
    {49, {2, 4}, 2},
    {50, {3, 5}, 2},
    {54, {1}, 1},
    {55, {2}, 1},
    {56, {3}, 1},
    {57, {3, 4}, 2},
    {58, {3}, 1},
    {59, {3}, 1},
    {61, {3}, 1},
    {62, {3, 2}, 2},
    {63, {3}, 1},
    {64, {3}, 1},
    {65, {3}, 1},
    {66, {3}, 1},
    {67, {3}, 1},
    {68, {3}, 1},
    {69, {3, 2}, 2},
    {70, {3}, 1},
    {71, {4}, 1},
    {72, {5}, 1},
    {73, {6}, 1},
    {74, {7, 4}, 2},
    {75, {4, 8}, 2},
    {76, {3, 4}, 2},
    {77, {2, 4}, 2},
    {78, {3, 1}, 2},
    {79, {2, 1}, 2},
    {80, {1, 3}, 2},
    {81, {2, 4}, 2},
    {82, {3, 5}, 2},
    {86, {1}, 1},
    {87, {2}, 1},
    {88, {3}, 1},
    {89, {4}, 1},
    {90, {5}, 1},
    {91, {6, 4}, 2},
    {93, {4}, 1},
};

struct NonmetalRange {
  int index, lowest, highest;
};

constexpr NonmetalRange kNonmetals[] = {
    {0, -1, 1},  {1, 0, 0},   {4, -3, 3},  {5, -4, 4},  {6, -3, 5},  {7, -2, 2},
    {8, -1, 0},  {9, 0, 0},   {13, -4, 4}, {14, -3, 5}, {15, -2, 6}, {16, -1, 7},
    {17, 0, 0},  {32, -3, 5}, {33, -2, 6}, {34, -1, 7}, {35, 0, 2},  {51, -2, 6},
    {52, -1, 7}, {53, 0, 8},  {84, -1, 7}, {85, 0, 6},
};

// The highest states of the metals, by index; 8 for any not listed.
constexpr std::pair<int, int> kMetalHighest[] = {
    {2, 1},  {3, 2},  {10, 1}, {11, 2}, {12, 3}, {18, 1}, {19, 2}, {20, 3}, {21, 4}, {22, 5},
    {23, 6}, {24, 7}, {25, 6}, {26, 4}, {27, 4}, {28, 3}, {29, 2}, {30, 3}, {31, 4}, {36, 1},
    {37, 2}, {38, 3}, {39, 4}, {40, 5}, {41, 6}, {42, 7}, {43, 8}, {44, 6}, {45, 4}, {46, 3},
    {47, 2}, {48, 3}, {49, 4}, {50, 5}, {54, 1}, {55, 2}, {56, 3}, {71, 4}, {72, 5}, {73, 6},
    {74, 7}, {75, 8}, {76, 6}, {77, 6}, {78, 5}, {79, 2}, {80, 3}, {81, 4}, {82, 5}, {83, 6},
    {86, 1}, {87, 2}, {88, 3}, {89, 4}, {90, 5}, {91, 6}, {92, 7}, {93, 8}, {94, 7},
};

// What the rules ask of each element, gathered from the tables above at
// compile time so that each question is one look-up.
struct Facts {
  bool nonmetal = false;
  int lowest = 0, highest = 8;
  int usual = -1;  // index into kUsual; -1 where none is known
};

constexpr std::array<Facts, kElements> kFacts = [] {
  std::array<Facts, kElements> t{};
  for (int e = 57; e <= 70; ++e) t[size_t(e)].highest = 4;  // Ce to Yb (Ce, Pr, Tb +4)
  for (const auto& [index, highest] : kMetalHighest) t[size_t(index)].highest = highest;
  for (const NonmetalRange& n : kNonmetals) {
    t[size_t(n.index)] = {true, n.lowest, n.highest, -1};
  }
  for (size_t i = 0; i < std::size(kUsual); ++i) t[size_t(kUsual[i].index)].usual = int(i);
  return t;
}();

}  // namespace

bool IsNonmetal(int element) { return kFacts[size_t(Chemical(element))].nonmetal; }

bool IsAlkali(int element) {
  const int e = Chemical(element);
  return e == 2 || e == 10 || e == 18 || e == 36 || e == 54 || e == 86;
}

bool IsAlkalineEarth(int element) {
  const int e = Chemical(element);
  return e == 3 || e == 11 || e == 19 || e == 37 || e == 55 || e == 87;
}

int Electronegativity(int element) { return kElectronegativity[Chemical(element)]; }

int LowestState(int element) {
  const Facts& f = kFacts[size_t(Chemical(element))];
  return f.nonmetal ? f.lowest : 0;
}

int HighestState(int element) { return kFacts[size_t(Chemical(element))].highest; }

std::span<const int> UsualStates(int element) {
  const int i = kFacts[size_t(Chemical(element))].usual;
  if (i < 0) return {};
  return std::span<const int>(kUsual[i].states.data(), size_t(kUsual[i].count));
}

std::string_view TextbookMassText(int element) {
  if (element == kElements) return "2";      // D
  if (element == kElements + 1) return "3";  // T
  return kTextbookMass[element];
}

std::string_view StandardWeightText(int element) {
  if (element == kElements) return "2.0141";      // D
  if (element == kElements + 1) return "3.0160";  // T
  return kStandardWeight[element];
}

}  // namespace varnex::chemistry
