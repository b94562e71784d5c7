#include "cli/line_reader.h"

namespace varnex::cli {

bool ReadLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  // At the end of the input the line had no "\n", so a "\r" there is data.
  if (!in.eof() && !line.empty() && line.back() == '\r') line.pop_back();
  return true;
}

}  // namespace varnex::cli
