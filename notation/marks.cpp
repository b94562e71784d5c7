#include "notation/marks.h"

namespace varnex::notation {
namespace {

using G = GlyphKind;

// Characters a formula, a count or a charge is written with.
bool FormulaGlyph(const Glyph& g) {
  switch (g.kind) {
    case G::kUpper:
    case G::kLower:
    case G::kDigit:
    case G::kSubDigit:
    case G::kSupDigit:
    case G::kSupPlus:
    case G::kSupMinus:
    case G::kMinus:
    case G::kOpen:
    case G::kClose:
    case G::kDot:
    case G::kCaret:
      return true;
    default:
      return false;
  }
}

bool LineGlyph(const Glyph& g) {
  return g.kind == G::kEquals || g.kind == G::kDash || (g.kind == G::kArrow && g.ascii == '=');
}

// The characters an arrow token can start with.
bool ArrowStart(const Glyph& g) {
  return LineGlyph(g) || g.kind == G::kMinus || g.kind == G::kLess || g.kind == G::kArrow;
}

bool HeadGlyph(const Glyph& g) {
  return g.kind == G::kGreater || (g.kind == G::kArrow && g.ascii == '>');
}

// Whether the character before byte offset p is a space of any kind.
bool SpaceBefore(std::string_view text, uint32_t p) {
  if (p >= 1 && (text[p - 1] == ' ' || text[p - 1] == '\t')) return true;
  if (p >= 2 && text.substr(p - 2, 2) == "\xC2\xA0") return true;
  return p >= 3 && text.substr(p - 3, 3) == "\xE3\x80\x80";
}

}  // namespace

uint32_t ArrowTokenEnd(const Scan& s, uint32_t p, ArrowKind* kind) {
  ArrowKind k = ArrowKind::kEquals;
  uint32_t q = 0;
  const Glyph g = s.At(p);
  if (LineGlyph(g)) {
    q = g.end;
    while (LineGlyph(s.At(q))) q = s.At(q).end;
    if (HeadGlyph(s.At(q))) {
      q = s.At(q).end;
      k = ArrowKind::kForward;
    }
  } else if (g.kind == G::kMinus) {
    q = g.end;
    while (s.At(q).kind == G::kMinus) q = s.At(q).end;
    if (!HeadGlyph(s.At(q))) return 0;
    q = s.At(q).end;
    k = ArrowKind::kForward;
  } else if (g.kind == G::kLess) {
    q = g.end;
    int n = 0;
    for (Glyph m = s.At(q); m.kind == G::kEquals || m.kind == G::kMinus; m = s.At(q)) {
      q = m.end;
      ++n;
    }
    if (n == 0 || s.At(q).kind != G::kGreater) return 0;
    q = s.At(q).end;
    k = ArrowKind::kBoth;
  } else if (g.kind == G::kArrow) {
    q = g.end;
    k = g.ascii == '~' ? ArrowKind::kBoth : ArrowKind::kForward;
  } else {
    return 0;
  }
  if (kind) *kind = k;
  return q;
}

bool ArrowAt(const Scan& s, uint32_t p, ArrowSpan* out) {
  ArrowKind kind;
  const uint32_t first = ArrowTokenEnd(s, p, &kind);
  if (first == 0) return false;
  *out = ArrowSpan{first, first, first, kind};
  // A condition in brackets right after the arrow: ⇌(高温高压,催化剂).
  uint32_t close;
  if (AnnotationAt(s, first, &close)) {
    out->end = out->conditionEnd = close;
    return true;
  }
  // Text up to a second token, if one comes before a "+" or the end.
  const uint32_t begin = s.SkipSpaces(first);
  uint32_t r = begin;
  uint32_t last = begin;
  bool foreign = false;
  for (int n = 0;; ++n) {
    const Glyph g = s.At(r);
    if (n > kMaxCondition || g.kind == G::kEnd || g.kind == G::kPlus) return true;
    if (ArrowStart(g) && ArrowTokenEnd(s, r) != 0) break;
    if (g.kind != G::kSpace) {
      last = g.end;
      foreign = foreign || !FormulaGlyph(g);
    }
    r = g.end;
  }
  if (last == begin) return true;
  ArrowKind secondKind;
  const uint32_t second = ArrowTokenEnd(s, r, &secondKind);
  if (!foreign) {
    const bool tight = begin == first && last == r;
    const bool apart = SpaceBefore(s.text, p) && s.At(second).kind == G::kSpace;
    if (!tight || !apart) return true;
  }
  out->end = second;
  out->conditionBegin = begin;
  out->conditionEnd = last;
  if (kind == ArrowKind::kBoth || secondKind == ArrowKind::kBoth) {
    out->kind = ArrowKind::kBoth;
  } else if (kind == ArrowKind::kForward || secondKind == ArrowKind::kForward) {
    out->kind = ArrowKind::kForward;
  }
  return true;
}

bool AnnotationAt(const Scan& s, uint32_t p, uint32_t* end) {
  const Glyph open = s.At(p);
  if (open.kind != G::kOpen || open.ascii != '(') return false;
  // It starts with a small letter or a character beyond ASCII that no formula
  // has, and holds no sign or arrow.
  const Glyph first = s.At(open.end);
  if (first.kind != G::kLower && !(first.kind == G::kOther && first.end - open.end > 1)) {
    return false;
  }
  uint32_t q = open.end;
  for (int n = 0;; ++n) {
    const Glyph g = s.At(q);
    if (n > kMaxCondition || g.kind == G::kEnd || g.kind == G::kOpen || g.kind == G::kPlus ||
        ArrowTokenEnd(s, q) != 0) {
      return false;
    }
    if (g.kind == G::kClose) {
      if (g.ascii != ')') return false;
      *end = g.end;
      return true;
    }
    q = g.end;
  }
}

uint32_t LabelEnd(const Scan& s, uint32_t p) {
  const Glyph g = s.At(p);
  uint32_t q = 0;
  if (g.kind == G::kCircled) {
    q = g.end;
  } else if (g.kind == G::kDigit || (g.kind == G::kOpen && g.ascii == '(')) {
    q = g.kind == G::kDigit ? p : g.end;
    int digits = 0;
    for (Glyph d = s.At(q); d.kind == G::kDigit && digits < 4; d = s.At(q)) {
      q = d.end;
      ++digits;
    }
    const Glyph mark = s.At(q);
    if (digits == 0 || digits == 4) return p;
    if (g.kind == G::kOpen) {
      if (mark.kind != G::kClose || mark.ascii != ')') return p;
    } else if (!(mark.kind == G::kDot && mark.ascii == '.') &&
               !(mark.kind == G::kClose && mark.ascii == ')') &&
               s.text.substr(q, 3) != "\xE3\x80\x81") {  // 、
      return p;
    }
    q = mark.end;
  } else {
    return p;
  }
  const G next = s.At(s.SkipSpaces(q)).kind;
  return next == G::kEnd || next == G::kDigit ? p : q;
}

}  // namespace varnex::notation
