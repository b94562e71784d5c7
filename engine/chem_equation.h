// CChemEquation: the balancing engine. One record holds an equation text,
// every intermediate table, the error code and the result text.
//
// Use: construct, SetEquation, Balance, read m_error, then GetErrorText(m_error)
// when it is not 0, else GetResult; then discard the engine.
//
// The engine works on raw 8-bit bytes, each taken as a signed value, so every
// byte from 0x80 up belongs to no character class. It does no I/O, never
// touches a window and keeps no state outside the record, so engines may run
// at the same time on different threads. Its messages are code page 936 (GBK)
// bytes; the front ends convert them.
//
// Allocation and exceptions: the checks, the matrix, the linear algebra in
// machine integers and the band search run on the record and on fixed-size
// stack tables; they allocate nothing and throw nothing, and every equation
// whose answer is the band search's first balanced candidate takes only that
// path. Two rarer paths use whole numbers of any size, which live on the
// heap: the exact answer (when the band search cannot reach a balancing, when
// a one-dimensional answer has a coefficient beyond 64 bits, or to confirm
// that a positive balancing exists when the candidate found has a
// coefficient 0), and the
// linear algebra redone in fractions when a machine integer of the
// elimination would overflow. There, and only there, running out of memory
// can throw std::bad_alloc out of Balance.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/limits.h"

// One element symbol with its atom count. A list of entries ends at the first
// entry whose used is not 1.
struct AtomEntry {
  char symbol[varnex::kSymbolChars];
  int count;
  char used;
};

// Coefficients of one candidate, one per term. 64-bit so that no product of
// the balance test or the ratio arithmetic overflows.
using Coefficient = int64_t;

class CChemEquation {
 public:
  CChemEquation();
  ~CChemEquation() = default;

  // Takes the equation text. REQUIRES: the text stays valid until Balance
  // returns (the text checks read the whole of it, whatever its length; only
  // its first 999 bytes are copied into m_input).
  void SetEquation(const char* text);
  // The same with an explicit length: a NUL byte inside is an illegal byte.
  void SetEquation(const char* text, size_t length);
  // Runs the pipeline once; the outcome is in m_error and, when that is 0,
  // in m_result.
  void Balance();
  // The balanced equation; meaningful only when m_error is 0 after Balance.
  const char* GetResult() const { return m_result; }
  // The GBK message of a code; "" for 0 and for every unknown code.
  static const char* GetErrorText(int code);

  // --- Stages of the pipeline ---

  // Runs check stage 1 to 4; returns 0 or the code, which it also stores in
  // m_error. Any other stage checks nothing and returns 0.
  int Check(int stage);
  // Cuts text at "=" (level 0), then "+" (level 1) into m_species; returns
  // the number of terms stored. Empty pieces are dropped.
  int SplitTerms(const char* text, int level, int maxLevel);
  // Multiplies out the bracket groups of text in place and removes every
  // bracket: Ca(OH)2 becomes CaO2H2, Fe4(Fe(CN)6)3 becomes Fe4Fe3C18N18.
  // Returns 0, or kErrNumberTooLarge / kErrTooLong (also stored in m_error).
  int ExpandBrackets(char* text);
  // Inserts insert in front of index position - 1 (position counts from 1).
  // REQUIRES: text has room for the longer text.
  static void InsertText(char* text, int position, const char* insert);
  // Removes length characters from index on (index counts from 0).
  static void DeleteText(char* text, int index, int length);
  // Number of terms before the "=": non-empty pieces only, so H2++O2=H2O has 2.
  static int CountReactants(const char* text);
  // Lists the atoms of terms first to end - 1 into m_atoms.
  void ParseAtoms(int first, int end);
  // Sums repeated symbols of each term into m_merged.
  void MergeAtoms(int termCount);
  // Fills m_elements and m_matrix; returns the number of distinct elements.
  int BuildMatrix(int termCount);
  // Finds the coefficients and writes m_result; code 10 when no balancing has
  // all coefficients positive.
  void Solve(int termCount, int elementCount);
  // 0 when the coefficients balance every element, -1 otherwise (also for
  // no element at all).
  int IsBalanced(int reactantCount, int termCount, int elementCount,
                 const Coefficient* coefficients) const;
  // Divides a and b by their greatest common divisor into *newA and *newB;
  // -1 (nothing written) when the smaller value is below 1.
  static int ReducePair(int64_t a, int64_t b, int64_t* newA, int64_t* newB);
  // Greatest common divisor; -1 when the smaller value is below 1.
  static int64_t Gcd(int64_t a, int64_t b);
  // Least common multiple; -1 when there is none or it exceeds int64_t.
  static int64_t Lcm(int64_t a, int64_t b);

  // --- The record ---

  char m_species[varnex::kMaxTerms][varnex::kTermChars];
  char m_display[varnex::kMaxTerms][varnex::kTermChars];
  char m_sep[2];
  AtomEntry m_atoms[varnex::kMaxTerms][varnex::kMaxAtoms];
  AtomEntry m_merged[varnex::kMaxTerms][varnex::kMaxAtoms];
  AtomEntry m_elements[varnex::kMaxElements];
  int m_matrix[varnex::kMaxTerms][varnex::kMaxElements];
  char m_input[varnex::kInputChars];
  char m_result[varnex::kResultChars];
  int m_termCount;
  int m_elementCount;
  int m_error;

  // The text as handed to SetEquation, for check stage 1, which reads all of it.
  const char* m_text;
  size_t m_textLength;
  // The coefficients that m_result writes, one decimal text per term (a
  // coefficient of 1 included); written with m_result.
  char m_coefficientText[varnex::kMaxTerms][varnex::kCoefficientChars];

 private:
  // Terms stored so far by the current top-level SplitTerms, shared by all
  // levels of its recursion.
  int m_splitCount;

  int CheckText();
  int CheckLimits();
  int CheckBrackets();
  int CheckSides();
  int CheckRatios();
  // Writes m_result from the decimal text of each coefficient; false when the
  // text does not fit.
  bool WriteResult(int reactantCount, int termCount,
                   const char (*coefficients)[varnex::kCoefficientChars]);
};
