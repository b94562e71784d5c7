// The messages of the engine's codes as code page 936 (GBK) bytes, made at
// build time from the UTF-8 table of messages.h.
#include "engine/messages.h"

#include "engine/chem_equation.h"

using namespace varnex;

namespace {

struct GbkMessage {
  int code;
  const char* gbk;
};

constexpr GbkMessage kGbkMessages[] = {
#include "engine/messages_gbk.inc"
};

}  // namespace

const char* CChemEquation::GetErrorText(int code) {
  if (code <= kOk || code > kLastEngineCode) return "";
  for (const GbkMessage& row : kGbkMessages) {
    if (row.code == code) return row.gbk;
  }
  return "";
}
