// Sizes of the engine's tables and the error codes it reports.
//
// Every table of CChemEquation is declared with these constants and every
// bounds check uses them, so the tables and the checks cannot drift apart.
#pragma once

#include <cstdint>

namespace varnex {

// Terms of one equation: rows of the term tables.
inline constexpr int kMaxTerms = 20;
// One term, or one side of the equation, as text: 49 characters and the NUL.
inline constexpr int kTermChars = 50;
inline constexpr int kMaxSideChars = kTermChars - 1;
// Atom entries of one term; a term of 49 characters holds at most 49 atoms,
// so the last entry always stays free and ends the list.
inline constexpr int kMaxAtoms = 50;
// Distinct element symbols of one equation (columns of the matrix).
inline constexpr int kMaxElements = 50;
// An element symbol: at most 3 characters and the NUL.
inline constexpr int kSymbolChars = 4;
// The equation text: 999 characters and the NUL.
inline constexpr int kInputChars = 1000;
inline constexpr int kMaxInputLength = kInputChars - 1;
// The result text: room for every term with a coefficient of up to 19 digits.
inline constexpr int kResultChars = 1080;
// One coefficient of the result as decimal text, with its NUL.
inline constexpr int kCoefficientChars = 80;
// Largest count, multiplier or product of them that the expansion accepts.
inline constexpr int kMaxNumber = 9999;

// The coefficient search: bands of six values, at most 100 bands (up to 600).
inline constexpr int kBandWidth = 6;
inline constexpr int kBandCount = 100;
// Link weights above this are treated as unreachable by the band search; it
// keeps every derived coefficient and every product of IsBalanced in range.
inline constexpr int64_t kMaxLinkWeight = 1000000000;

// Error codes left in m_error. The first failing test decides.
enum ErrorCode : int {
  kOk = 0,
  kErrEmpty = 1,            // stage 1: the text is empty
  kErrIllegalChar = 2,      // stage 1: a byte outside letters, digits, + = ( )
  kErrLetterCase = 3,       // stage 1: a misplaced lower-case letter
  kErrNotEquation = 4,      // stage 1: no "=", a separator at either end, a term without element
  kErrCoefficient = 5,      // stage 1: a digit at the start or after + or =
  kErrManyEquals = 6,       // stage 1: more than one "="
  kErrBrackets = 7,         // stage 2: brackets of a term do not match
  kErrOneSide = 8,          // stage 3: an element on one side only
  kErrZeroCount = 9,        // stage 3: an atom count of 0
  kErrUnbalanceable = 10,   // stage 4: element ratios that no coefficients can match
  kErrTooLong = 21,         // a side over 49 characters, more than 20 terms, text over 999
  kErrNumberTooLarge = 22,  // a count, multiplier or product above 9999
};

}  // namespace varnex
