// A DialogTemplate as the bytes of an extended dialog template in memory,
// the form that CreateDialogIndirectParam reads: a header with the styles,
// the size, the caption and the font, then each control, DWORD-aligned,
// with its predefined window class given by its atom.
//
// Portable code with no Windows header, so that tests check the layout on
// any system.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/resources.h"

namespace afx::win32 {

// The template's bytes; its WORDs and DWORDs are little-endian, as Windows
// reads them. WS_VISIBLE is left out of the dialog's style when visible is
// false, so that the window can be set up before it shows.
std::vector<std::uint8_t> BuildDialogTemplate(const DialogTemplate& tpl, bool visible);

// The atom that names a predefined window class in a template.
WORD ClassAtom(ControlClass windowClass);

}  // namespace afx::win32
