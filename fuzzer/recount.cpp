// An independent reading of equation texts; see recount.h.
#include "fuzzer/recount.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace varnex::fuzz {
namespace {

constexpr int64_t kMaxNumber = 9999;
constexpr size_t kMaxText = 999;
constexpr size_t kMaxSide = 49;
constexpr size_t kMaxTerms = 20;

bool Digit(char c) { return c >= '0' && c <= '9'; }
bool Upper(char c) { return c >= 'A' && c <= 'Z'; }
bool Lower(char c) { return c >= 'a' && c <= 'z'; }

int64_t Saturate(int64_t v) { return v > kHuge ? kHuge : v; }
// a * b for a and b of at most kHuge, saturating at kHuge.
int64_t Times(int64_t a, int64_t b) { return b != 0 && a > kHuge / b ? kHuge : a * b; }

// Value of a digit run, leading zeros ignored, saturating at kHuge.
int64_t Value(std::string_view digits) {
  int64_t v = 0;
  for (char c : digits) v = Saturate(Times(v, 10) + (c - '0'));
  return v;
}

size_t DigitsAt(std::string_view s, size_t p) {
  size_t d = p;
  while (d < s.size() && Digit(s[d])) ++d;
  return d - p;
}

// A group's content times its multiplier: a count becomes the product, a
// symbol without a count gets the multiplier as typed, and digits that follow
// no symbol are multiplied like a count.
std::string Multiply(std::string_view flat, std::string_view typed, int64_t* largest) {
  const int64_t m = Value(typed);
  std::string out;
  size_t p = 0;
  while (p < flat.size()) {
    const size_t start = p;
    if (Upper(flat[p]) || Lower(flat[p])) {
      ++p;
      while (p < flat.size() && Lower(flat[p])) ++p;
    }
    out.append(flat.substr(start, p - start));
    const bool symbol = p > start;
    const size_t digits = DigitsAt(flat, p);
    if (digits > 0) {
      const int64_t product = Times(Value(flat.substr(p, digits)), m);
      *largest = std::max(*largest, product);
      out += std::to_string(product);
      p += digits;
    } else if (symbol) {
      out.append(typed);
    } else {
      out.push_back(flat[p++]);
    }
  }
  return out;
}

// Flattens text[pos..] up to the ")" that closes the group it is in (left at
// pos) or, at the top level, to the end.
bool FlattenFrom(std::string_view text, size_t& pos, bool inGroup, std::string* out,
                 int64_t* largest) {
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == ')') return inGroup;
    if (c != '(') {
      const size_t digits = DigitsAt(text, pos);
      if (digits > 0) {
        *largest = std::max(*largest, Value(text.substr(pos, digits)));
        out->append(text.substr(pos, digits));
        pos += digits;
      } else {
        out->push_back(c);
        ++pos;
      }
      continue;
    }
    ++pos;
    std::string inner;
    if (!FlattenFrom(text, pos, true, &inner, largest)) return false;
    if (pos >= text.size()) return false;  // "(" never closed
    ++pos;                                 // the ")"
    const size_t digits = DigitsAt(text, pos);
    if (digits == 0) {
      out->append(inner);
    } else {
      const std::string_view typed = text.substr(pos, digits);
      *largest = std::max(*largest, Value(typed));
      out->append(Multiply(inner, typed, largest));
      pos += digits;
    }
  }
  return !inGroup;
}

std::vector<std::string> Pieces(std::string_view side) {
  std::vector<std::string> terms;
  size_t start = 0;
  for (size_t i = 0; i <= side.size(); ++i) {
    if (i < side.size() && side[i] != '+') continue;
    if (i > start) terms.emplace_back(side.substr(start, i - start));
    start = i + 1;
  }
  return terms;
}

// Every piece of the text between separators, as the bracket check sees them.
bool TermsFlatten(std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '+' && text[i] != '=') continue;
    std::string flat;
    int64_t largest = 0;
    if (!Flatten(text.substr(start, i - start), &flat, &largest)) return false;
    start = i + 1;
  }
  return true;
}

std::string Show(std::string_view s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out.push_back(char(c));
    } else {
      static const char kHex[] = "0123456789abcdef";
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

using Counts = std::map<std::string, int64_t>;

struct Reading {
  std::vector<std::vector<Atom>> terms[2];
  std::string error;
};

// Reads both sides of a flat text into atoms, term by term.
Reading ReadEquation(std::string_view flat) {
  Reading r;
  std::vector<std::string> sides[2];
  if (!SplitSides(flat, sides)) {
    r.error = "the expanded text does not hold exactly one \"=\"";
    return r;
  }
  for (int s = 0; s < 2; ++s) {
    for (const std::string& term : sides[s]) {
      std::vector<Atom> atoms;
      if (!ReadAtoms(term, &atoms)) {
        r.error = "the recount cannot read the term " + Show(term);
        return r;
      }
      r.terms[s].push_back(std::move(atoms));
    }
  }
  return r;
}

// Some positive coefficients of at most k each that balance every element;
// k is chosen so that the search stays small.
bool SmallBalancingExists(const Reading& r, std::string* found) {
  std::vector<const std::vector<Atom>*> terms;
  std::vector<int> sign;
  for (int s = 0; s < 2; ++s) {
    for (const auto& t : r.terms[s]) {
      terms.push_back(&t);
      sign.push_back(s == 0 ? 1 : -1);
    }
  }
  std::set<std::string> symbols;
  for (const auto* t : terms) {
    for (const Atom& a : *t) symbols.insert(a.symbol);
  }
  std::vector<std::vector<int64_t>> matrix;  // element by term
  for (const std::string& sym : symbols) {
    std::vector<int64_t> row;
    for (size_t t = 0; t < terms.size(); ++t) {
      int64_t n = 0;
      for (const Atom& a : *terms[t]) {
        if (a.symbol == sym) n += a.count;
      }
      row.push_back(sign[t] * n);
    }
    matrix.push_back(row);
  }
  const size_t n = terms.size();
  int64_t k = 1;
  for (int64_t next = 2;; ++next) {
    int64_t candidates = 1;
    for (size_t i = 0; i < n && candidates <= 4096; ++i) candidates *= next;
    if (candidates > 4096 || next > 12) break;
    k = next;
  }
  std::vector<int64_t> c(n, 1);
  for (;;) {
    bool balanced = true;
    for (const auto& row : matrix) {
      int64_t sum = 0;
      for (size_t t = 0; t < n; ++t) sum += row[t] * c[t];
      if (sum != 0) {
        balanced = false;
        break;
      }
    }
    if (balanced) {
      for (size_t t = 0; t < n; ++t) *found += (t ? " " : "") + std::to_string(c[t]);
      return true;
    }
    size_t i = 0;
    while (i < n && c[i] == k) c[i++] = 1;
    if (i == n) return false;
    ++c[i];
  }
}

}  // namespace

bool Flatten(std::string_view text, std::string* flat, int64_t* largest) {
  size_t pos = 0;
  flat->clear();
  *largest = 0;
  if (!FlattenFrom(text, pos, false, flat, largest)) return false;
  for (size_t p = 0; p < flat->size();) {
    const size_t digits = DigitsAt(*flat, p);
    if (digits > 0) *largest = std::max(*largest, Value(std::string_view(*flat).substr(p, digits)));
    p += digits > 0 ? digits : 1;
  }
  return true;
}

bool ReadAtoms(std::string_view flat, std::vector<Atom>* atoms) {
  atoms->clear();
  size_t p = 0;
  while (p < flat.size()) {
    const size_t start = p;
    if (Upper(flat[p])) {
      ++p;
      while (p < flat.size() && Lower(flat[p])) ++p;
    }
    Atom atom{std::string(flat.substr(start, p - start)), 1};
    const size_t digits = DigitsAt(flat, p);
    if (digits > 0) atom.count = Value(flat.substr(p, digits));
    if (atom.symbol.empty() && digits == 0) return false;
    p += digits;
    atoms->push_back(std::move(atom));
  }
  return true;
}

bool SplitSides(std::string_view text, std::vector<std::string> sides[2]) {
  const size_t eq = text.find('=');
  if (eq == std::string_view::npos || text.find('=', eq + 1) != std::string_view::npos) {
    return false;
  }
  sides[0] = Pieces(text.substr(0, eq));
  sides[1] = Pieces(text.substr(eq + 1));
  return true;
}

std::string CheckBalanced(std::string_view result) {
  const size_t eq = result.find('=');
  if (eq == std::string_view::npos || result.find('=', eq + 1) != std::string_view::npos) {
    return "the result does not hold exactly one \"=\"";
  }
  Counts totals[2];
  int64_t common = 0;
  for (int s = 0; s < 2; ++s) {
    const std::string_view side = s == 0 ? result.substr(0, eq) : result.substr(eq + 1);
    size_t start = 0;
    for (size_t i = 0; i <= side.size(); ++i) {
      if (i < side.size() && side[i] != '+') continue;
      const std::string_view term = side.substr(start, i - start);
      start = i + 1;
      if (term.empty()) return "the result has an empty term";
      const size_t digits = DigitsAt(term, 0);
      int64_t coefficient = 1;
      if (digits > 0) {
        if (term[0] == '0') return "a coefficient with a leading zero: " + Show(term);
        if (digits > 18) return "a coefficient of more than 18 digits: " + Show(term);
        coefficient = Value(term.substr(0, digits));
        if (coefficient < 2) return "a written coefficient below 2: " + Show(term);
      }
      common = std::gcd(common, coefficient);
      std::string flat;
      int64_t largest = 0;
      std::vector<Atom> atoms;
      if (!Flatten(term.substr(digits), &flat, &largest) || !ReadAtoms(flat, &atoms)) {
        return "the recount cannot read the result term " + Show(term);
      }
      if (largest > kMaxNumber) return "a count above 9999 in the result term " + Show(term);
      for (const Atom& a : atoms) {
        // Counts are at most 9999 and coefficients below 10^18.
        __int128 sum = __int128(totals[s][a.symbol]) + __int128(a.count) * coefficient;
        if (sum > __int128(INT64_MAX)) return "atom sums beyond 64 bits in " + Show(result);
        totals[s][a.symbol] = int64_t(sum);
      }
    }
  }
  if (totals[0] != totals[1]) {
    for (int s = 0; s < 2; ++s) {
      for (const auto& [symbol, n] : totals[s]) {
        auto other = totals[1 - s].find(symbol);
        const int64_t m = other == totals[1 - s].end() ? 0 : other->second;
        if (m != n) {
          return "not balanced: element \"" + symbol + "\" " + std::to_string(s == 0 ? n : m) +
                 " on the left, " + std::to_string(s == 0 ? m : n) + " on the right";
        }
      }
    }
  }
  if (common > 1)
    return "not in lowest terms: every coefficient divisible by " + std::to_string(common);
  return "";
}

std::string CheckOutcome(std::string_view input, int code, std::string_view result,
                         std::string_view expanded) {
  const std::string c = "code " + std::to_string(code);
  if (!((code >= 0 && code <= 10) || code == 21 || code == 22)) return c + " is unknown";

  // The first two text checks are simple enough to restate exactly.
  if ((code == 1) != input.empty()) return c + ": only the empty text gets code 1";
  bool illegal = false;
  for (char ch : input) {
    illegal |=
        !(Upper(ch) || Lower(ch) || Digit(ch) || ch == '+' || ch == '=' || ch == '(' || ch == ')');
  }
  if (!input.empty() && (code == 2) != illegal) {
    return c + (illegal ? ": a byte outside the accepted set" : ": every byte is accepted");
  }
  if (input.size() > kMaxText && !(code == 21 || (code >= 1 && code <= 6))) {
    return c + " for a text of " + std::to_string(input.size()) + " bytes";
  }
  if (code >= 1 && code <= 6) return "";

  // From here on the text checks passed: one "=", no separator at either end.
  std::vector<std::string> typed[2];
  if (!SplitSides(input, typed)) return c + " for a text without exactly one \"=\"";
  for (const auto& side : typed) {
    for (const std::string& term : side) {
      if (std::none_of(term.begin(), term.end(), Upper)) {
        return c + " for the term " + Show(term) + ", which holds no element symbol";
      }
    }
  }
  const size_t eq = input.find('=');
  const bool typedTooLong = eq > kMaxSide || input.size() - eq - 1 > kMaxSide ||
                            typed[0].size() + typed[1].size() > kMaxTerms;
  if (typedTooLong) return code == 21 ? "" : c + " for a side over 49 bytes or over 20 terms";
  const bool paired = TermsFlatten(input);
  if (code == 7) return paired ? c + " for brackets that pair up in every term" : "";
  if (!paired) return c + " for a term whose brackets do not pair up";

  std::string flat;
  int64_t largest = 0;
  Flatten(input, &flat, &largest);
  if (code == 22) return largest > kMaxNumber ? "" : c + " without a number above 9999";
  if (largest > kMaxNumber) {
    return c + ": the number " + std::to_string(largest) + " got past the expansion";
  }
  const size_t flatEq = flat.find('=');
  const bool grew = flatEq > kMaxSide || flat.size() - flatEq - 1 > kMaxSide;
  if (code == 21) return grew ? "" : c + " for sides within 49 bytes after expansion";
  if (grew) return c + " for a side over 49 bytes after expansion: " + flat;

  if (expanded != flat) return c + ": expanded " + Show(expanded) + ", recount " + Show(flat);
  const Reading r = ReadEquation(flat);
  if (!r.error.empty()) return c + ": " + r.error;

  std::set<std::string> present[2];
  bool zero = false;
  for (int s = 0; s < 2; ++s) {
    for (const auto& term : r.terms[s]) {
      for (const Atom& a : term) {
        present[s].insert(a.symbol);
        zero |= a.count == 0;
      }
    }
  }
  const bool oneSided = present[0] != present[1];
  if (code == 8) return oneSided ? "" : c + " with every element on both sides";
  if (oneSided) return c + " with an element on one side only";
  if (code == 9) return zero ? "" : c + " without a zero count";
  if (zero) return c + " with an atom count of 0";

  std::string small;
  if (code == 10) {
    return SmallBalancingExists(r, &small) ? c + ", but the coefficients " + small + " balance it"
                                           : "";
  }

  // Code 0: the result is the typed terms with coefficients, and balanced.
  std::vector<std::string> shown[2];
  if (!SplitSides(result, shown)) return "the result does not hold exactly one \"=\"";
  for (int s = 0; s < 2; ++s) {
    if (shown[s].size() != typed[s].size()) {
      return "side " + std::to_string(s) + " of the result has " + std::to_string(shown[s].size()) +
             " terms, typed " + std::to_string(typed[s].size());
    }
    for (size_t t = 0; t < typed[s].size(); ++t) {
      const std::string& term = shown[s][t];
      const size_t digits = DigitsAt(term, 0);
      if (term.substr(digits) != typed[s][t]) {
        return "the result term " + Show(term) + " is not the typed " + Show(typed[s][t]);
      }
    }
  }
  return CheckBalanced(result);
}

}  // namespace varnex::fuzz
