#include "platform/dialog_units.h"

#include <cstdint>

namespace afx {

int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  int64_t product = static_cast<int64_t>(a) * b;
  bool negative = (product < 0) != (c < 0);
  int64_t num = product < 0 ? -product : product;
  int64_t den = c < 0 ? -static_cast<int64_t>(c) : c;
  int64_t q = (num + den / 2) / den;
  return static_cast<int>(negative ? -q : q);
}

CRect MapDialogRect(const BaseUnits& units, int x, int y, int cx, int cy) {
  int left = MulDiv(x, units.cx, 4);
  int top = MulDiv(y, units.cy, 8);
  return CRect(left, top, left + MulDiv(cx, units.cx, 4), top + MulDiv(cy, units.cy, 8));
}

int AverageCharWidth(int widthOfAlphabet) { return (widthOfAlphabet / 26 + 1) / 2; }

}  // namespace afx
