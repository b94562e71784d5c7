// An independent recount of the Unicode display; see notation_recount.h.
#include "fuzzer/notation_recount.h"

namespace varnex::fuzz {
namespace {

// The characters of a display, one UTF-8 sequence each.
std::vector<std::string> Characters(std::string_view s) {
  std::vector<std::string> out;
  for (size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    out.emplace_back(s.substr(i, n));
    i += n;
  }
  return out;
}

int IndexIn(const std::string& c, const char* const* table) {
  for (int i = 0; i < 10; ++i) {
    if (c == table[i]) return i;
  }
  return -1;
}

const char* const kSub[] = {"₀", "₁", "₂", "₃", "₄", "₅", "₆", "₇", "₈", "₉"};
const char* const kSup[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};

bool Upper(const std::string& c) { return c.size() == 1 && c[0] >= 'A' && c[0] <= 'Z'; }
bool Lower(const std::string& c) { return c.size() == 1 && c[0] >= 'a' && c[0] <= 'z'; }
bool Digit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

class TermReader {
 public:
  explicit TermReader(std::vector<std::string> chars) : m_c(std::move(chars)) {}

  bool Read(RecountTerm* t, std::string* why) {
    while (m_p < m_c.size() && Digit(m_c[m_p])) {
      if (m_p == 0) t->coefficient = 0;
      t->coefficient = t->coefficient * 10 + (m_c[m_p++][0] - '0');
    }
    if (Is("e") && Is("⁻", 1) && m_p + 2 == m_c.size()) {
      t->charge = -1;
      return true;
    }
    if (!Part(&t->atoms, ')', why)) return false;
    while (Is("·")) {
      ++m_p;
      Whole m = Number(false);
      std::map<std::string, Whole> part;
      if (!Part(&part, ')', why)) return false;
      for (auto& [symbol, n] : part) t->atoms[symbol] += n * m;
    }
    // Charge: superscript digits, then the sign.
    Whole magnitude = 1;
    bool digits = false;
    while (m_p < m_c.size() && IndexIn(m_c[m_p], kSup) >= 0) {
      if (!digits) magnitude = 0;
      digits = true;
      magnitude = magnitude * 10 + IndexIn(m_c[m_p++], kSup);
    }
    if (Is("⁺") || Is("⁻")) {
      t->charge = Is("⁺") ? magnitude : Whole(-magnitude);
      ++m_p;
    } else if (digits) {
      *why = "superscript digits without a sign";
      return false;
    }
    for (const char* state : {"(s)", "(l)", "(g)", "(aq)", "(稀)", "(浓)"}) {
      const std::vector<std::string> s = Characters(state);
      bool match = m_p + s.size() <= m_c.size();
      for (size_t i = 0; match && i < s.size(); ++i) match = m_c[m_p + i] == s[i];
      if (match) m_p += s.size();
    }
    // An annotation: text in round brackets that no formula has, (胶体).
    if (Is("(") && m_p + 1 < m_c.size() && (m_c[m_p + 1].size() > 1 || Lower(m_c[m_p + 1]))) {
      while (m_p < m_c.size() && m_c[m_p] != ")") ++m_p;
      if (m_p == m_c.size()) {
        *why = "an annotation not closed";
        return false;
      }
      ++m_p;
    }
    if (Is("↑") || Is("↓")) ++m_p;
    if (m_p != m_c.size()) {
      *why = "unread text in a term: " + m_c[m_p];
      return false;
    }
    return true;
  }

 private:
  bool Is(const char* s, size_t ahead = 0) const {
    return m_p + ahead < m_c.size() && m_c[m_p + ahead] == s;
  }

  // A subscript (counts) or plain (a part's multiplier) number; 1 when absent.
  Whole Number(bool subscript) {
    Whole v = 0;
    bool any = false;
    while (m_p < m_c.size()) {
      const int d = subscript ? IndexIn(m_c[m_p], kSub) : Digit(m_c[m_p]) ? m_c[m_p][0] - '0' : -1;
      if (d < 0) break;
      v = v * 10 + d;
      any = true;
      ++m_p;
    }
    return any ? v : Whole(1);
  }

  bool Part(std::map<std::string, Whole>* atoms, char closer, std::string* why) {
    bool any = false;
    while (m_p < m_c.size()) {
      const std::string& c = m_c[m_p];
      if (Upper(c)) {
        std::string symbol = c;
        ++m_p;
        if (m_p < m_c.size() && Lower(m_c[m_p])) symbol += m_c[m_p++];
        (*atoms)[symbol] += Number(true);
        any = true;
      } else if ((c == "(" &&
                  !(m_p + 1 < m_c.size() && (Lower(m_c[m_p + 1]) || m_c[m_p + 1].size() > 1))) ||
                 c == "[" || c == "{") {
        const char close = c == "(" ? ')' : c == "[" ? ']' : '}';
        ++m_p;
        std::map<std::string, Whole> inner;
        if (!Part(&inner, close, why)) return false;
        // Further parts inside the group, each with its multiplier: (PO₄·12MoO₃).
        while (Is("·")) {
          ++m_p;
          const Whole partMultiplier = Number(false);
          std::map<std::string, Whole> part;
          if (!Part(&part, close, why)) return false;
          for (auto& [symbol, n] : part) inner[symbol] += n * partMultiplier;
        }
        if (m_p >= m_c.size() || m_c[m_p] != std::string(1, close)) {
          *why = "a group not closed";
          return false;
        }
        ++m_p;
        const Whole m = Number(true);
        for (auto& [symbol, n] : inner) (*atoms)[symbol] += n * m;
        any = true;
      } else {
        break;
      }
    }
    (void)closer;
    if (!any) *why = "a formula without a symbol";
    return any;
  }

  std::vector<std::string> m_c;
  size_t m_p = 0;
};

// The next " + " or " − " outside brackets: an annotation may hold either,
// (aq − x), as text of its own.
size_t NextSeparator(std::string_view s) {
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '(' || c == '[' || c == '{') ++depth;
    if ((c == ')' || c == ']' || c == '}') && depth > 0) --depth;
    if (depth == 0 && (s.substr(i, 3) == " + " || s.substr(i, 5) == " − ")) return i;
  }
  return std::string_view::npos;
}

}  // namespace

bool ReadDisplay(std::string_view display, std::vector<RecountTerm>* terms, std::string* why) {
  terms->clear();
  size_t arrow = std::string_view::npos;
  size_t arrowLength = 0;
  for (std::string_view a : {" = ", " → ", " ⇌ "}) {
    const size_t at = display.find(a);
    if (at == std::string_view::npos) continue;
    if (arrow != std::string_view::npos || display.find(a, at + 1) != std::string_view::npos) {
      *why = "more than one arrow";
      return false;
    }
    arrow = at;
    arrowLength = a.size();
  }
  if (arrow == std::string_view::npos) {
    *why = "no arrow";
    return false;
  }
  const std::string_view sides[2] = {display.substr(0, arrow), display.substr(arrow + arrowLength)};
  for (int side = 0; side < 2; ++side) {
    std::string_view rest = sides[side];
    bool subtracted = false;
    while (true) {
      // The next " + ", or " − " before a term that counts on the other side.
      const size_t plus = NextSeparator(rest);
      RecountTerm t;
      t.right = side == 1;
      t.subtracted = subtracted;
      TermReader reader(Characters(rest.substr(0, plus)));
      if (!reader.Read(&t, why)) return false;
      terms->push_back(t);
      if (plus == std::string_view::npos) break;
      subtracted = rest.substr(plus, 3) != " + ";
      rest = rest.substr(plus + (subtracted ? std::string_view(" − ").size() : 3));
    }
  }
  return true;
}

std::string CheckDisplayBalanced(std::string_view display) {
  std::vector<RecountTerm> terms;
  std::string why;
  if (!ReadDisplay(display, &terms, &why)) return "display unreadable: " + why;
  std::map<std::string, Whole> balance;
  Whole charge = 0;
  Whole common = 0;
  for (const RecountTerm& t : terms) {
    if (t.coefficient <= 0) return "a coefficient not positive";
    common = boost::multiprecision::gcd(common, t.coefficient);
    const int sign = t.right != t.subtracted ? -1 : 1;
    for (const auto& [symbol, n] : t.atoms) balance[symbol] += sign * n * t.coefficient;
    charge += sign * t.charge * t.coefficient;
  }
  for (const auto& [symbol, n] : balance) {
    if (n != 0) return symbol + " does not balance";
  }
  if (charge != 0) return "the charge does not balance";
  if (common > 1) return "not in lowest terms";
  return "";
}

}  // namespace varnex::fuzz
