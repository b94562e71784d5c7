// The element symbols the textbook notation accepts: the 118 elements of the
// periodic table and the hydrogen isotopes D and T.
#pragma once

#include <string_view>

namespace varnex::notation {

// Index of a symbol in the table, or -1 when it names no element.
int ElementIndex(std::string_view symbol);
// The symbol at an index returned by ElementIndex.
std::string_view ElementSymbol(int index);

}  // namespace varnex::notation
