// Completing a skeleton in a medium (缺项配平): in acid H^+ and H2O, in base
// OH^- and H2O, in neutral solution H2O on either side and H^+ or OH^- among
// the products. Each added species appears once, on the side the balancing
// puts it, in smallest whole numbers; species already in the skeleton are
// not added again, and nothing is added where nothing is needed.
#pragma once

#include <boost/container/small_vector.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "notation/answer.h"

namespace varnex::chemistry {

enum class Medium { kNone, kAcid, kBase, kNeutral };

// "acid", "base", "neutral" (also "acidic", "basic", "alkaline"); false for others.
bool ParseMedium(std::string_view text, Medium* medium);

struct Completion {
  // The completed equation's text (the skeleton's terms as typed, the added
  // ones after them on their side); the answer reads it, so it lives here.
  std::unique_ptr<std::string> text;
  // The answer for the completed equation, or for the skeleton with every
  // medium species offered when no completion balances (its code and
  // message say which element or the charge stays off).
  notation::Answer answer;
  // Per term of answer.reading: added by the medium.
  boost::container::small_vector<bool, 12> added;
  bool completed = false;  // the answer balances (code 0)
  Medium medium = Medium::kNone;
  // The equation as given, where a medium was asked for (AnswerEquation
  // without one leaves it empty: *text is the equation as given).
  std::string skeleton;
  // A family's member chosen by the redox analysis in place of the smallest sum.
  bool determined = false;
  bool strict = false;
};

// The skeleton completed in the medium (kNone: balanced as it is).
Completion Complete(std::string_view skeleton, Medium medium);

// One equation answered as the front ends answer it: strict, exactly the
// window's rules; otherwise the textbook notation, completed in the medium
// when one is given, with the member of a family chemistry decides.
Completion AnswerEquation(std::string_view equation, bool strict, Medium medium);
// The same into *out, reusing the room it already holds.
void AnswerEquation(std::string_view equation, bool strict, Medium medium, Completion* out);

// Equations up to this long leave the room of their answer and texts to the
// next one.
inline constexpr size_t kKeptEquation = 4096;

// AnswerEquation into the calling thread's completion, filled again call
// after call for the room it holds (an answer to a longer equation than
// kKeptEquation gives its room back first). Valid until the thread's next call.
const Completion& ThreadAnswer(std::string_view equation, bool strict, Medium medium);

}  // namespace varnex::chemistry
