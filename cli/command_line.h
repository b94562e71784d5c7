// varnex-cli's command line.
#pragma once

#include <optional>
#include <ostream>

#include "cli/run.h"

namespace varnex::cli {

// Reads the command line into options. Returns no value when the program
// should go on to balance; otherwise the exit status to end with, after
// --help, --version or a usage error has been written to out or err.
//
// Arguments reach options.equations exactly as typed ("[H2]", "a,b" and "-"
// included). An argument starting with "-" is an option unless it is "-" or
// follows "--".
std::optional<int> ParseCommandLine(int argc, const char* const* argv, Options& options,
                                    std::ostream& out, std::ostream& err);

}  // namespace varnex::cli
