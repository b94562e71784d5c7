#include "chemistry/formula_tree.h"

#include <boost/container/small_vector.hpp>
#include <string_view>
#include <utility>

#include "notation/glyph.h"
#include "notation/periodic_table.h"

namespace varnex::chemistry {
namespace {

using notation::DecodeGlyph;
using notation::Glyph;
using G = notation::GlyphKind;

class Parser {
 public:
  explicit Parser(std::string_view text) : m_text(text) {}

  bool Parse(Parts* parts) {
    while (true) {
      const bool first = parts->empty();
      Part& part = parts->emplace_back();
      SkipSpaces();
      if (!first) {
        if (Peek().kind == G::kDigit && !Number(&part.multiplier)) return false;
      }
      if (!Units(&part.units, 0) || part.units.empty()) return false;
      SkipSpaces();
      if (Peek().kind != G::kDot) break;
      m_pos = Peek().end;
    }
    SkipSpaces();
    return m_pos >= m_text.size();
  }

 private:
  Glyph Peek() const { return DecodeGlyph(m_text, m_pos); }
  void SkipSpaces() {
    while (Peek().kind == G::kSpace) m_pos = Peek().end;
  }
  bool Number(int64_t* value) {
    const G kind = Peek().kind;
    int64_t v = 0;
    int digits = 0;
    while (Peek().kind == kind && digits < 12) {
      v = v * 10 + Peek().digit;
      m_pos = Peek().end;
      ++digits;
    }
    *value = v;
    return v > 0 && Peek().kind != kind;
  }
  bool Count(int64_t* value) {
    const G kind = Peek().kind;
    if (kind != G::kDigit && kind != G::kSubDigit) {
      *value = 1;
      return true;
    }
    return Number(value);
  }
  template <class List>
  bool Units(List* units, int depth) {
    if (depth > 64) return false;
    while (true) {
      const Glyph g = Peek();
      if (g.kind == G::kUpper) {
        char symbol[2] = {g.ascii, 0};
        size_t length = 1;
        m_pos = g.end;
        if (Peek().kind == G::kLower) {
          symbol[1] = Peek().ascii;
          length = 2;
          m_pos = Peek().end;
        }
        Unit u;
        u.element = notation::ElementIndex(std::string_view(symbol, length));
        if (u.element < 0 || !Count(&u.count)) return false;
        units->push_back(std::move(u));
      } else if (g.kind == G::kOpen) {
        const char close = g.ascii == '(' ? ')' : g.ascii == '[' ? ']' : '}';
        m_pos = g.end;
        Unit u;
        u.bracket = true;
        if (!Units(&u.inner, depth + 1) || u.inner.empty()) return false;
        if (Peek().kind != G::kClose || Peek().ascii != close) return false;
        m_pos = Peek().end;
        if (!Count(&u.count)) return false;
        units->push_back(std::move(u));
      } else {
        return true;
      }
    }
  }

  std::string_view m_text;
  uint32_t m_pos = 0;
};

// Atoms of each element, in order of first appearance.
using Counts = boost::container::small_vector<std::pair<int, int64_t>, 8>;

void AddCounts(UnitSpan units, int64_t factor, Counts* counts) {
  for (const Unit& u : units) {
    if (u.element < 0) {
      AddCounts(SpanOf(u.inner), u.count * factor, counts);
      continue;
    }
    auto it = counts->begin();
    while (it != counts->end() && it->first != u.element) ++it;
    if (it == counts->end()) {
      counts->push_back({u.element, u.count * factor});
    } else {
      it->second += u.count * factor;
    }
  }
}

}  // namespace

Parts FormulaParts(const notation::Reading& reading, const notation::Term& term) {
  Parts parts;
  Parser parser(reading.Formula(term));
  bool same = parser.Parse(&parts);
  if (same) {
    Counts counts;
    for (const Part& p : parts) AddCounts(SpanOf(p.units), p.multiplier, &counts);
    size_t n = 0;
    for (uint32_t i = term.atomsBegin; i < term.atomsEnd && same; ++i, ++n) {
      auto it = counts.begin();
      while (it != counts.end() && it->first != reading.atoms[i].element) ++it;
      same = it != counts.end() && it->second == reading.atoms[i].count;
    }
    same = same && n == counts.size();
  }
  if (same) return parts;
  // Fe3+ and the like read by the bare-sign rule: the counts as read, flat.
  parts.assign(1, Part{});
  for (uint32_t i = term.atomsBegin; i < term.atomsEnd; ++i) {
    Unit u;
    u.element = reading.atoms[i].element;
    u.count = reading.atoms[i].count;
    parts[0].units.push_back(std::move(u));
  }
  return parts;
}

}  // namespace varnex::chemistry
