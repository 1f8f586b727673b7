// The command bar's pictures as text.
//
// A toolbar picture is 16 pixels wide, three cells: too few to draw it recognisably, so
// the terminal shows each of the command bar's five pictures as the symbol it draws:
// a question mark, the letters on the clear button, one, two and three triangles. The
// pictures are known by their place in the toolbar's strip of five.
#pragma once

#include "platform/base/Types.h"

#include <span>
#include <string_view>

// The label of the picture src of the bitmap dib, or empty when dib is not a strip of
// five pictures of src's size. bUnicode picks the triangles over ASCII stand-ins.
std::u16string_view CommandBarLabel(std::span<const BYTE> dib, const RECT& src, bool bUnicode);
