// Limits of the textbook notation and the problems a reading error names;
// its codes and their messages are in engine/messages.h.
#pragma once

#include <cstdint>

#include "engine/messages.h"

namespace varnex::notation {

// One equation: at most this many bytes and terms.
inline constexpr uint32_t kMaxBytes = 4096;
inline constexpr int kMaxNotationTerms = 100;
// Largest count, multiplier or charge as typed.
inline constexpr int64_t kMaxCount = 1000000000;
// Largest count of an element in one term once groups are multiplied out;
// sums of products of such counts with the coefficients stay exact in the
// solver's big numbers.
inline constexpr int64_t kMaxTotal = int64_t(1) << 62;

// What a reading error names; each has a text in both languages.
enum class Problem : uint8_t {
  kNone,
  kEmpty,                 // 1
  kIllegalChar,           // 2
  kNotUtf8,               // 2
  kLetterCase,            // 3
  kNoArrow,               // 4
  kMissingTerm,           // 4
  kNumberWithoutFormula,  // 4
  kExpectedSeparator,     // 4
  kEmptyBrackets,         // 4
  kManyArrows,            // 6
  kUnclosedBracket,       // 7
  kUnopenedBracket,       // 7
  kMismatchedBracket,     // 7
  kZeroCount,             // 9
  kUnknownElement,        // 23
  kTooLong,               // 24
  kTooManyTerms,          // 24
  kNumberTooLarge,        // 25
  kChargeWithoutSign,     // 27
  kSecondCharge,          // 27
  kStraySign,             // 27: a sign that is neither a charge nor a separator
};

}  // namespace varnex::notation
