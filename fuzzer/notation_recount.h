// An independent recount of a textbook-notation answer, for the notation
// fuzzer: it reads the answer's "display" (the balanced equation in Unicode:
// coefficients, symbols, subscript counts, bracket groups, "·" parts with
// their multipliers, superscript charges, states, annotations, marks, e⁻, and
// " − " before a term subtracted from its side) with a reader of
// its own, and checks that every element and the charge balance. It shares
// no code with the notation layer or the engine; slow and obvious.
#pragma once

#include <boost/multiprecision/cpp_int.hpp>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace varnex::fuzz {

using Whole = boost::multiprecision::cpp_int;

struct RecountTerm {
  Whole coefficient = 1;
  std::map<std::string, Whole> atoms;
  Whole charge = 0;
  bool right = false;
  bool subtracted = false;  // after " − ": it counts on the other side
};

// Reads a display such as "MnO₄⁻ + 5Fe²⁺ + 8H⁺ = Mn²⁺ + 5Fe³⁺ + 4H₂O". False,
// with what is wrong in *why, when it is not of that form.
bool ReadDisplay(std::string_view display, std::vector<RecountTerm>* terms, std::string* why);

// "" when every element and the charge balance and the coefficients are
// positive and in lowest terms; else what is wrong.
std::string CheckDisplayBalanced(std::string_view display);

}  // namespace varnex::fuzz
