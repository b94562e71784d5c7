// Check stages 1 and 2 and the limits of the record, through the whole
// pipeline: each row is the code one text gets.
#include <gtest/gtest.h>

#include <string>

#include "engine/limits.h"
#include "tests/engine/balance_helper.h"

using namespace varnex;

namespace {

struct CodeCase {
  std::string input;
  int code;
};

void ExpectCodes(const std::vector<CodeCase>& cases) {
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.input.size() > 80 ? c.input.substr(0, 80) + "..." : c.input);
    EXPECT_EQ(BalanceText(c.input).code, c.code);
  }
}

TEST(TextChecks, FirstFailingTestDecides) {
  ExpectCodes({
      {"", kErrEmpty},
      {"H2 + O2 = H2O", kErrIllegalChar},
      {"h2 o", kErrIllegalChar},  // the character test runs over the whole text first
      {"H2\tO=H2O", kErrIllegalChar},
      {"H2.O=H2O", kErrIllegalChar},
      {"H2[O]=H2O", kErrIllegalChar},
      {"H2\xA3\xAB"
       "O2=H2O",
       kErrIllegalChar},  // a full-width plus sign in GBK
      {"H2\xEF\xBC\x8B"
       "O2=H2O",
       kErrIllegalChar},  // the same in UTF-8
      {std::string("H2\0O2=H2O", 9), kErrIllegalChar},
      {"h2o", kErrLetterCase},
      {"Nacl=Na+Cl2", kErrLetterCase},
      {"Naa=Na", kErrLetterCase},
      {"Uuo=Uuo", kErrLetterCase},
      {"co=co", kErrLetterCase},
      {"H2=H2o", kErrLetterCase},
      {"2h2+O2", kErrLetterCase},  // also fails tests 4 and 5
      {"H2O", kErrNotEquation},
      {"=H2O", kErrNotEquation},
      {"H2=H2+", kErrNotEquation},
      {"+H2=H2", kErrNotEquation},
      {"A=B=", kErrNotEquation},  // the last byte is tested before the "=" count
      {"2H2=H2", kErrCoefficient},
      {"H2=2H2", kErrCoefficient},
      {"H2+2O2=H2O", kErrCoefficient},
      {"A=2B=C", kErrCoefficient},
      {"H2=H2=H2", kErrManyEquals},
      {"Ca(OH=CaO", kErrBrackets},
      {"(A+B)2=C", kErrBrackets},
      {"H2(=H2)", kErrBrackets},
      {"Ca(OH2+HCl=CaCl2+H2O", kErrBrackets},
  });
}

TEST(TextChecks, AcceptedTextsGoOn) {
  ExpectCodes({
      {"CO=CO", kOk},
      {"Co=Co", kOk},
      {"H2O0=H2O", kErrZeroCount},  // a digit after a letter passes both stages
      {"Ca(OH)2+CO2=CaCO3+H2O", kOk},
      {"Cu+HNO3=Cu(NO3)2+NO+H2O", kOk},
  });
}

// A ")" before its "(" has no expansion: code 7, although the counts match.
TEST(TextChecks, ClosingBracketFirstIsUnmatched) {
  ExpectCodes({
      {"A)2(B=AB", kErrBrackets},
      {"H2+O)(2=H2O", kErrBrackets},
      {"Ca(OH)2=Ca(OH)2", kOk},
  });
}

// A term without any element symbol would vanish in the expansion and shift
// the coefficients onto the wrong terms.
TEST(TextChecks, TermWithoutElementIsNotAnEquation) {
  ExpectCodes({
      {"H2+O2=()+H2O", kErrNotEquation},
      {"()=()", kErrNotEquation},
      {"(())=()", kErrNotEquation},
      {"H2+()2=H2", kErrNotEquation},
      {"H2+(2)3=H2", kErrNotEquation},
      {"H2=2", kErrCoefficient},  // the coefficient test comes first
  });
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(TextChecks, LimitsOfTheRecord) {
  const std::string side49 = Repeat("C", 1) + Repeat("H", 48);  // 49 bytes
  const std::string side50 = Repeat("C", 1) + Repeat("H", 49);
  const std::string terms20 = Repeat("H2+", 9) + "H2=" + Repeat("H2+", 9) + "H2";
  const std::string terms21 = Repeat("H2+", 9) + "H2=" + Repeat("H2+", 10) + "H2";
  ExpectCodes({
      {side49 + "=" + side49, kOk},
      {side50 + "=" + side49, kErrTooLong},
      {side49 + "=" + side50, kErrTooLong},
      {terms20, kOk},
      {terms21, kErrTooLong},
      {Repeat("H", 600) + "=" + Repeat("H", 600), kErrTooLong},
      {Repeat("H", 2000) + "=H", kErrTooLong},
      // The text checks read the whole text before any limit.
      {Repeat("H", 2000) + "=H ", kErrIllegalChar},
      {Repeat("H", 2000) + "=H=H", kErrManyEquals},
      {Repeat("H2+", 400) + "H2=H2", kErrTooLong},
  });
}

TEST(TextChecks, NumbersAreReadByValue) {
  ExpectCodes({
      {"H9999=H9999", kOk},
      {"H10000=H10000", kErrNumberTooLarge},
      {"H99999999999999999999=H2", kErrNumberTooLarge},
      {"H00000000000000000002=H2", kOk},
      {"(H5000)2=H2", kErrNumberTooLarge},     // a product above 9999
      {"(H2)5000=H2", kErrNumberTooLarge},     // typed multiplier times count
      {"((H)100)100=H2", kErrNumberTooLarge},  // nested multipliers
      {"((H)99)101=H2", kOk},                  // 9999
      // Removing the brackets joins two digit runs into one count.
      {"(H9)(999O)=H9999O", kOk},
      {"(H99)(999O)=H2+O2", kErrNumberTooLarge},
      // A side that grows past 49 bytes in the expansion.
      {"(HeLiBeNeNaMgAlSiClAr)9999=HeLiBeNeNaMgAlSiClAr", kErrTooLong},
      // A number too large decides over a side too long.
      {"(HeLiBeNeNaMgAlSiClAr)9999=(H2)5000", kErrNumberTooLarge},
  });
}

}  // namespace
