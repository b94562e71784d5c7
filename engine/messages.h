// Every code that Varnex reports, with its message in Chinese and in English
// (UTF-8): the one table of messages. CChemEquation::GetErrorText returns the
// Chinese texts of the engine's codes as GBK bytes, which the build makes
// from this table (messages_gbk.cmake); every other caller shows the texts as
// they stand here.
//
// A row of the table keeps its code and its Chinese text on its first line:
// the build reads them from there.
#pragma once

#include <string_view>

#include "engine/limits.h"

namespace varnex {

enum class Language { kChinese, kEnglish };

// Codes of the layers above the engine, numbered after the engine's own.
enum NotationCode : int {
  kErrUnknownElement = 23,   // a symbol that names no element
  kErrNotationTooLong = 24,  // over 4,096 bytes or 100 terms
  kErrCountTooLarge = 25,    // a count above 10^9, or a total beyond the solver's range
  kErrChargeOneSide = 26,    // charge of one sign on one side only
  kErrChargeForm = 27,       // a charge written wrongly
  kErrUnsettled = 28,        // the work ran out before a positive balancing was found or ruled out
};

// The engine reports the codes up to this one; GetErrorText knows no other.
inline constexpr int kLastEngineCode = kErrNumberTooLarge;
static_assert(kErrUnknownElement > kLastEngineCode);

struct MessageRow {
  int code;
  const char* zh;
  const char* en;
};

inline constexpr MessageRow kMessages[] = {
    {kErrEmpty, "方程式不能为空", "The equation is empty"},
    {kErrIllegalChar, "方程式中存在有非法字符", "The equation contains illegal characters"},
    {kErrLetterCase, "化学元素输入格式错误.例如,大小写错误",
     "Element symbols are written wrongly, for example in the wrong letter case"},
    {kErrNotEquation, "该式不是化学方程式", "This is not a chemical equation"},
    {kErrCoefficient, "该化学方程式的某些项已经有系数,请去除",
     "Some terms of the equation already have coefficients; remove them"},
    {kErrManyEquals, "格式错误,输入了多个等于号", "Format error: more than one equals sign"},
    {kErrBrackets, "括号不匹配", "Brackets do not match"},
    {kErrOneSide, "方程式一边出现了另一边没有的元素",
     "An element occurs on one side of the equation but not on the other"},
    {kErrZeroCount, "原子个数不得为零", "An atom count must not be zero"},
    {kErrUnbalanceable, "该式是一个错误的化学方程式，故不可能配平，请检查",
     "This chemical equation is wrong and cannot be balanced; check it"},
    {kErrTooLong, "方程式过长:每边最多49个字符,最多20项",
     "The equation is too long: each side may have at most 49 characters and at most 20 terms"},
    {kErrNumberTooLarge, "数字过大:原子个数和倍数最多为9999",
     "A number is too large: counts and multipliers may be at most 9999"},
    {kErrUnknownElement, "未知的元素符号", "Unknown element symbol"},
    {kErrNotationTooLong, "方程式过长:最多4096字节,最多100项",
     "The equation is too long: at most 4,096 bytes and 100 terms"},
    {kErrCountTooLarge, "数字过大:个数、倍数和电荷最多为1000000000",
     "A number is too large: counts, multipliers and charges may be at most 1,000,000,000"},
    {kErrChargeOneSide, "电荷只出现在方程式的一边",
     "A charge occurs on one side of the equation only"},
    {kErrChargeForm, "电荷的写法错误", "A charge is written wrongly"},
    {kErrUnsettled, "方程式过于复杂:未能在计算限度内确定能否配平",
     "The equation is too complex: whether it can be balanced was not settled within the work "
     "limit"},
};

// The message of a code (UTF-8); "" for 0 and for every unknown code.
constexpr std::string_view MessageOf(int code, Language language) {
  for (const MessageRow& row : kMessages) {
    if (row.code == code) return language == Language::kChinese ? row.zh : row.en;
  }
  return {};
}

}  // namespace varnex
