#include "notation/glyph.h"

#include <array>

namespace varnex::notation {
namespace {

constexpr Glyph Ascii(char c, uint32_t end) {
  Glyph g;
  g.ascii = c;
  g.end = end;
  if (c >= 'A' && c <= 'Z') {
    g.kind = GlyphKind::kUpper;
  } else if (c >= 'a' && c <= 'z') {
    g.kind = GlyphKind::kLower;
  } else if (c >= '0' && c <= '9') {
    g.kind = GlyphKind::kDigit;
    g.digit = c - '0';
  } else {
    switch (c) {
      case ' ':
      case '\t':
        g.kind = GlyphKind::kSpace;
        break;
      case '+':
        g.kind = GlyphKind::kPlus;
        break;
      case '-':
        g.kind = GlyphKind::kMinus;
        break;
      case '(':
      case '[':
      case '{':
        g.kind = GlyphKind::kOpen;
        break;
      case ')':
      case ']':
      case '}':
        g.kind = GlyphKind::kClose;
        break;
      case '^':
        g.kind = GlyphKind::kCaret;
        break;
      case '.':
      case '*':
        g.kind = GlyphKind::kDot;
        break;
      case '=':
        g.kind = GlyphKind::kEquals;
        break;
      case '<':
        g.kind = GlyphKind::kLess;
        break;
      case '>':
        g.kind = GlyphKind::kGreater;
        break;
      default:
        g.kind = GlyphKind::kOther;
        break;
    }
  }
  return g;
}

constexpr Glyph Of(GlyphKind kind, uint32_t end, int digit = 0, char ascii = 0) {
  Glyph g;
  g.kind = kind;
  g.end = end;
  g.digit = digit;
  g.ascii = ascii;
  return g;
}

Glyph FromCodePoint(uint32_t cp, uint32_t end) {
  if (cp >= 0xFF01 && cp <= 0xFF5E) return Ascii(static_cast<char>(cp - 0xFEE0), end);
  if (cp >= 0x2080 && cp <= 0x2089) return Of(GlyphKind::kSubDigit, end, int(cp - 0x2080));
  if (cp >= 0x2074 && cp <= 0x2079) return Of(GlyphKind::kSupDigit, end, int(cp - 0x2070));
  if (cp >= 0x2460 && cp <= 0x2473) return Of(GlyphKind::kCircled, end, int(cp - 0x2460 + 1));
  switch (cp) {
    case 0x2070:
      return Of(GlyphKind::kSupDigit, end, 0);
    case 0x00B9:
      return Of(GlyphKind::kSupDigit, end, 1);
    case 0x00B2:
      return Of(GlyphKind::kSupDigit, end, 2);
    case 0x00B3:
      return Of(GlyphKind::kSupDigit, end, 3);
    case 0x207A:
      return Of(GlyphKind::kSupPlus, end);
    case 0x207B:
    case 0x02C9:  // modifier letter macron, a minus in word-processor documents
    case 0x02D7:  // modifier letter minus sign
      return Of(GlyphKind::kSupMinus, end);
    case 0x2212:  // minus sign
    case 0x2010:  // hyphen
    case 0x2011:  // non-breaking hyphen
    case 0x2013:  // en dash
    case 0xFE63:  // small hyphen-minus
      return Of(GlyphKind::kMinus, end, 0, '-');
    case 0xFE62:  // small plus sign
      return Of(GlyphKind::kPlus, end, 0, '+');
    case 0x00A0:
    case 0x3000:
      return Of(GlyphKind::kSpace, end);
    case 0x00B7:  // middle dot
    case 0x2022:  // bullet
    case 0x2219:  // bullet operator
    case 0x22C5:  // dot operator
      return Of(GlyphKind::kDot, end);
    case 0x2192:  // →
    case 0x27F6:  // ⟶
    case 0x21D2:  // ⇒
      return Of(GlyphKind::kArrow, end, 0, '>');
    case 0x21CC:  // ⇌
    case 0x21CB:  // ⇋
    case 0x21C4:  // ⇄
    case 0x21C6:  // ⇆
      return Of(GlyphKind::kArrow, end, 0, '~');
    case 0x2550:  // ═, the equals sign of Chinese textbooks
      return Of(GlyphKind::kArrow, end, 0, '=');
    case 0x2014:  // em dash
    case 0x2015:  // horizontal bar
    case 0x2500:  // box drawings light horizontal
      return Of(GlyphKind::kDash, end);
    case 0x2191:
      return Of(GlyphKind::kUp, end);
    case 0x2193:
      return Of(GlyphKind::kDown, end);
    case 0x3002:
      return Of(GlyphKind::kFullStop, end);
    case 0xFEFF:
      return Of(GlyphKind::kBom, end);
    default:
      return Of(GlyphKind::kOther, end);
  }
}

}  // namespace

namespace detail {

constexpr std::array<Glyph, 128> kAsciiGlyphs = [] {
  std::array<Glyph, 128> table{};
  for (int c = 0; c < 128; ++c) table[size_t(c)] = Ascii(char(c), 0);
  return table;
}();

Glyph DecodeMultibyte(std::string_view text, uint32_t pos) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char b0 = byte(pos);
  int extra;
  uint32_t cp;
  uint32_t min;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    extra = 1;
    cp = b0 & 0x1F;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    extra = 2;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    extra = 3;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    return Of(GlyphKind::kBad, pos + 1);
  }
  if (pos + extra >= text.size()) return Of(GlyphKind::kBad, pos + 1);
  for (int i = 1; i <= extra; ++i) {
    const unsigned char b = byte(pos + i);
    if ((b & 0xC0) != 0x80) return Of(GlyphKind::kBad, pos + 1);
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return Of(GlyphKind::kBad, pos + 1);
  }
  return FromCodePoint(cp, pos + 1 + extra);
}

}  // namespace detail

uint32_t VulgarFractionEnd(std::string_view text, uint32_t pos, int* numerator, int* denominator) {
  const auto at = [&](size_t i) {
    return pos + i < text.size() ? static_cast<unsigned char>(text[pos + i]) : 0;
  };
  if (at(0) == 0xC2 && at(1) >= 0xBC && at(1) <= 0xBE) {
    static constexpr int kLatin[3][2] = {{1, 4}, {1, 2}, {3, 4}};  // ¼ ½ ¾
    *numerator = kLatin[at(1) - 0xBC][0];
    *denominator = kLatin[at(1) - 0xBC][1];
    return pos + 2;
  }
  if (at(0) == 0xE2 && at(1) == 0x85 && at(2) >= 0x93 && at(2) <= 0x9E) {
    // ⅓ ⅔ ⅕ ⅖ ⅗ ⅘ ⅙ ⅚ ⅛ ⅜ ⅝ ⅞ (U+2153 to U+215E)
    static constexpr int kNumberForms[12][2] = {{1, 3}, {2, 3}, {1, 5}, {2, 5}, {3, 5}, {4, 5},
                                                {1, 6}, {5, 6}, {1, 8}, {3, 8}, {5, 8}, {7, 8}};
    *numerator = kNumberForms[at(2) - 0x93][0];
    *denominator = kNumberForms[at(2) - 0x93][1];
    return pos + 3;
  }
  return 0;
}

}  // namespace varnex::notation
