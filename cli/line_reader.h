// Reading equations from a stream, one per line.
#pragma once

#include <istream>
#include <string>

namespace varnex::cli {

// Reads the next line into line, reusing its storage, so that memory stays
// flat however many lines come. Strips only the terminator, "\n" or "\r\n";
// every other byte stays, NUL and a "\r" elsewhere included. A last line
// without terminator still counts. Returns false at the end of the input or
// on a read error (in.bad() tells them apart).
bool ReadLine(std::istream& in, std::string& line);

}  // namespace varnex::cli
