// What stands around the formulas of an equation, for the reader: arrows and
// the conditions written over them, annotations in brackets after a term, and
// the number of a worksheet line. Each function looks at text from a byte
// offset up to end (the equation's end) and says how far the thing reaches;
// none of them reads a formula.
//
// - An arrow is one token: a run of = ＝ ═ — ― ─ with an optional > → ⟶ at its
//   end (= == === ═══ —— —→ => ==>), a run of - with > (-> -->), < with a run
//   of = or - and > (<=> <->), or one of → ⟶ ⇒ ⇌ ⇋ ⇄ ⇆.
// - A condition is text between two arrow tokens: =点燃=, ==高温==,
//   =催化剂,△=, —点燃→. Text holding anything but formula characters is a
//   condition however it is spaced; text of formula characters only (MnO2) is
//   one only written tight against both tokens with a space outside them
//   (H2O2 =MnO2= H2O), since A=B=C is two arrows. At most kMaxCondition
//   characters, no "+". Text in brackets right after one arrow, of the form
//   of an annotation, is a condition too: ⇌(高温高压,催化剂).
// - An annotation is text in round brackets that is no formula, state or
//   charge: (胶体), (熔融), (少量), (过量), (excess). Its first character is a
//   small letter or a character beyond ASCII that no formula has (a state is
//   read first), and it holds no "+" and no arrow.
// - A line number is 1. 1、 1) (1) ① before the equation.
#pragma once

#include <cstdint>
#include <string_view>

#include "notation/glyph.h"

namespace varnex::notation {

// Characters, from a byte offset, up to the end of the equation.
struct Scan {
  std::string_view text;
  uint32_t end = 0;

  Glyph At(uint32_t p) const {
    if (p >= end) {
      Glyph g;
      g.end = p;
      return g;
    }
    return DecodeGlyph(text, p);
  }
  uint32_t SkipSpaces(uint32_t p) const {
    for (Glyph g = At(p); g.kind == GlyphKind::kSpace; g = At(p)) p = g.end;
    return p;
  }
};

inline constexpr int kMaxCondition = 40;

enum class ArrowKind : uint8_t { kEquals, kForward, kBoth };

struct ArrowSpan {
  uint32_t end = 0;  // after the arrow, its condition and second token included
  uint32_t conditionBegin = 0;
  uint32_t conditionEnd = 0;  // == conditionBegin when there is none
  ArrowKind kind = ArrowKind::kEquals;
};

// The end of one arrow token at p, or 0.
uint32_t ArrowTokenEnd(const Scan& s, uint32_t p, ArrowKind* kind = nullptr);

// An arrow at p with the condition over it, if any. False when none is there.
bool ArrowAt(const Scan& s, uint32_t p, ArrowSpan* out);

// An annotation at p: *end is after its closing bracket.
bool AnnotationAt(const Scan& s, uint32_t p, uint32_t* end);

// The end of a line number at p (1. 1、 1) (1) ①), or p when there is none.
uint32_t LabelEnd(const Scan& s, uint32_t p);

}  // namespace varnex::notation
