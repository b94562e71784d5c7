// Dialog units to pixels.
#include "platform/dialog_units.h"

#include <gtest/gtest.h>

namespace {

using afx::BaseUnits;
using afx::MapDialogRect;
using afx::MulDiv;

// The result is a*b/c rounded to nearest, halves away from zero. For example, 14*15 = 210 and
// 210/8 = 26.25 gives 26, while ±1.5 gives ±2. A zero divisor gives -1. A product of 10^10 must
// not overflow.
TEST(DialogUnits, MulDivRoundsHalvesAwayFromZero) {
  const struct {
    int a, b, c, expected;
  } cases[] = {
      {14, 15, 8, 26},                   // 26.25
      {99, 15, 8, 186},                  // 185.625
      {239, 7, 4, 418},                  // 418.25
      {3, 1, 2, 2},                      // 1.5
      {-3, 1, 2, -2},                    // -1.5
      {7, 1, 4, 2},                      // 1.75
      {1, 1, 0, -1},                     // no divisor
      {100000, 100000, 100000, 100000},  // the product exceeds 32 bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " * " << c.b << " / " << c.c);
    EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected);
  }
}

// Horizontal values scale by 7/4 and vertical ones by 15/8. Left 63/4 = 15.75 rounds to 16, top
// 345/8 = 43.125 rounds to 43, and height 210/8 = 26.25 rounds to 26.
TEST(DialogUnits, MapsPositionAndSizeSeparately) {
  const BaseUnits units = {7, 15};
  // The input line of template 102: 9, 23, 216 by 14.
  CRect r = MapDialogRect(units, 9, 23, 216, 14);
  EXPECT_EQ(r.left, 16);
  EXPECT_EQ(r.top, 43);
  EXPECT_EQ(r.Width(), 378);
  EXPECT_EQ(r.Height(), 26);
  // Buttons of 13 units and the result line of 15 with these units.
  EXPECT_EQ(MapDialogRect(units, 153, 79, 50, 13).Height(), 24);
  EXPECT_EQ(MapDialogRect(units, 9, 55, 213, 15).Height(), 28);
}

TEST(DialogUnits, AverageCharacterWidthRoundsToNearest) {
  // The width is the total divided by 52, rounded to nearest. 390/52 = 7.5 gives 8, and 389/52 ≈
  // 7.48 gives 7.
  EXPECT_EQ(afx::AverageCharWidth(52 * 7), 7);
  EXPECT_EQ(afx::AverageCharWidth(52 * 7 + 26), 8);  // 7.5
  EXPECT_EQ(afx::AverageCharWidth(52 * 7 + 25), 7);
}

}  // namespace
