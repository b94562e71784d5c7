// Exit statuses of varnex-cli.
#pragma once

namespace varnex::cli {

enum ExitStatus : int {
  kExitBalanced = 0,  // every equation balanced; also --help and --version
  kExitRejected = 1,  // at least one equation was rejected
  kExitUsage = 2,     // a usage error, or the program could not read, write or convert
};

}  // namespace varnex::cli
