// varnex-cli: balances chemical equations given as arguments or, one per
// line, on standard input.
#include <iostream>

#include "cli/command_line.h"
#include "cli/run.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Run flushes the answers itself whenever the input has no more lines
  // ready; tied, every line read would flush them one by one.
  std::cin.tie(nullptr);
  varnex::cli::Options options;
  if (auto status = varnex::cli::ParseCommandLine(argc, argv, options, std::cout, std::cerr)) {
    return *status;
  }
  return varnex::cli::Run(options, std::cin, std::cout, std::cerr);
}
