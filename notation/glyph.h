// One character of UTF-8 input, decoded into the class the notation reads it
// as: full-width forms count as their ASCII letters, digits and signs,
// subscript digits as counts, superscripts as charges. Allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace varnex::notation {

enum class GlyphKind : uint8_t {
  kEnd,
  kBad,    // a byte that does not start a valid UTF-8 character
  kSpace,  // space, tab, no-break space, ideographic space
  kUpper,
  kLower,
  kDigit,     // ASCII or full-width
  kSubDigit,  // ₀-₉
  kSupDigit,  // ⁰-⁹
  kSupPlus,   // ⁺
  kSupMinus,  // ⁻, and ˉ (U+02C9) of word-processor documents
  kPlus,
  kMinus,  // also U+2212 and the dashes and hyphens that stand in for it
  kOpen,   // ( [ {
  kClose,  // ) ] }
  kCaret,
  kDot,  // · • ∙ ⋅ * .
  kEquals,
  kLess,
  kGreater,
  kArrow,     // → ⟶ ⇒ (ascii '>'), ⇌ ⇋ ⇄ ⇆ (ascii '~'), ═ (ascii '=')
  kDash,      // — ― ─, the line of Chinese textbooks
  kUp,        // ↑
  kDown,      // ↓
  kFullStop,  // 。
  kBom,
  kCircled,  // ① to ⑳ (digit holds the number)
  kOther,
};

struct Glyph {
  GlyphKind kind = GlyphKind::kEnd;
  char ascii = 0;    // letters, brackets and signs as ASCII
  int digit = 0;     // value of a digit of any kind
  uint32_t end = 0;  // byte offset after the character
};

namespace detail {
// The class of each ASCII byte (end left 0), and the decoding of everything
// else; DecodeGlyph below is the one to call.
extern const std::array<Glyph, 128> kAsciiGlyphs;
Glyph DecodeMultibyte(std::string_view text, uint32_t pos);
}  // namespace detail

// The character at byte offset pos of text (kEnd at or past the end). ASCII,
// most of every equation, is one table look-up.
inline Glyph DecodeGlyph(std::string_view text, uint32_t pos) {
  if (pos >= text.size()) {
    Glyph end;
    end.end = pos;
    return end;
  }
  const auto b0 = static_cast<unsigned char>(text[pos]);
  if (b0 >= 0x80) return detail::DecodeMultibyte(text, pos);
  Glyph g = detail::kAsciiGlyphs[b0];
  g.end = pos + 1;
  return g;
}

// A vulgar fraction character at pos (½ ⅓ ⅔ ¼ ¾ ⅕ … ⅞): its value in *numerator
// and *denominator, and the byte offset after it; 0 when there is none.
uint32_t VulgarFractionEnd(std::string_view text, uint32_t pos, int* numerator, int* denominator);

}  // namespace varnex::notation
