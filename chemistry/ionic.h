// An equation as a net ionic equation (离子方程式), as a textbook writes it:
// strong acids (HCl, HBr, HI, HNO3, dilute H2SO4, HClO4, HClO3), strong bases
// (the alkali hydroxides, Ba(OH)2, Sr(OH)2) and soluble salts written as their
// ions; elements, oxides, weak electrolytes, precipitates, gases, solids,
// concentrated sulfuric acid and anything the rules do not know kept as
// formulas. Species on both sides in equal amounts (spectator ions) cancel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "notation/reading.h"
#include "solver/exact_number.h"

namespace varnex::chemistry {

struct IonicSpecies {
  std::string text;  // as the notation reads it: "Cu^2+", "SO4^2-", "H2O"
  BigInt amount;     // left of the arrow positive, right negative
};

struct IonicForm {
  // The net species in order of first appearance; none of amount 0.
  std::vector<IonicSpecies> species;
  // Whether it differs from the equation: a term written as ions, or
  // species cancelled or merged.
  bool changed = false;
};

// A species of the net ionic form before its text is written: the term
// itself (ion -1, formula as typed) or one of the ions it is written as (the
// same ion number for the same ion; formula in storage that lives as long as
// the program).
struct IonicPart {
  std::string_view formula;  // "Cu", "SO4", or the term's formula
  int64_t charge = 0;
  int64_t count = 1;  // per formula unit of the term
  int ion = -1;
};

// The parts of a term in solution: its ions where it is written as ions, else
// the term itself. Returns how many (1 to 3).
int IonicParts(const notation::Reading& reading, const notation::Term& term, IonicPart parts[3]);

// One species of the net ionic form before its text is written: the part,
// the first term it came from, and its amount (left of the arrow positive).
struct IonicEntry {
  IonicPart part;
  int term = 0;
  BigInt amount;
};

// The net ionic form as entries, in order of first appearance, none of
// amount 0; *changed as IonicForm::changed. False, with no entries, for an
// equation with electrons.
bool NetIonicEntries(const notation::Reading& reading, const std::vector<BigInt>& coefficients,
                     std::vector<IonicEntry>* entries, bool* changed);

// The net ionic form of a reading with coefficients (terms of coefficient 0
// and electrons left out: an equation with electrons is returned unchanged).
IonicForm NetIonic(const notation::Reading& reading, const std::vector<BigInt>& coefficients);

// The equation text of the species (reactants, then products), with
// coefficients other than 1 written in front: "3Cu + 8H^+ + 2NO3^- = ...".
std::string IonicText(const std::vector<IonicSpecies>& species);

// The same text of entries (IonicText of the species they write).
void AppendIonicText(const std::vector<IonicEntry>& entries, std::string* out);

// A charge as the notation writes it after a formula: "", "^+", "^2-".
std::string ChargeSuffix(int64_t charge);
void AppendChargeSuffix(int64_t charge, std::string* out);

}  // namespace varnex::chemistry
