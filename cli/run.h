// The work of varnex-cli once its options are parsed.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/messages.h"
#include "cli/output.h"

namespace varnex::cli {

struct Options {
  // The equations to balance; none, or the single "-", means standard input.
  std::vector<std::string> equations;
  Language language = Language::kChinese;
  Format format = Format::kPlain;
};

// Balances every equation of options, or else every line of in, and writes one
// line per equation to out, in input order, flushed line by line; diagnostics
// go to err. Returns the exit status.
int Run(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace varnex::cli
