// Character classes and the reading of numbers in the engine. Each byte is taken as a signed value,
// so every byte from 0x80 up (each byte of a Chinese or full-width character) belongs to no class.
#pragma once

#include <cstdint>

#include "engine/limits.h"

namespace varnex {

inline bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
inline bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
inline bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsSeparator(char c) { return c == '+' || c == '='; }
inline bool IsBracket(char c) { return c == '(' || c == ')'; }

// Value of the digit run at text[0..length), read without ever overflowing:
// once above limit it stays at limit + 1. Leading zeros are ignored.
inline int ReadNumber(const char* text, int length, int limit) {
  int value = 0;
  for (int i = 0; i < length; ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > limit) return limit + 1;
  }
  return value;
}

// Two NUL-terminated element symbols of at most 3 characters are equal; the
// bytes after a symbol's NUL are not compared.
inline bool SameSymbol(const char* a, const char* b) {
  for (int i = 0; i < kSymbolChars; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') return true;
  }
  return true;
}

}  // namespace varnex
