// Dialog units to pixels. A template measures in units of the dialog font:
// a horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its character height.
#pragma once

#include "platform/win_types.h"

namespace afx {

// The dialog font's average character width and height, in pixels.
struct BaseUnits {
  int cx;
  int cy;
};

// a * b / c rounded to the nearest integer, halves away from zero; -1 when c is 0.
int MulDiv(int a, int b, int c);

// A rectangle given as position and size in dialog units, in pixels:
// position and size are each converted, as a template's items are.
CRect MapDialogRect(const BaseUnits& units, int x, int y, int cx, int cy);

// The average character width from the width of the 52 letters A-Z a-z,
// rounded to nearest.
int AverageCharWidth(int widthOfAlphabet);

}  // namespace afx
