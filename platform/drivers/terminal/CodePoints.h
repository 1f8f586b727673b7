// UTF-16 text as the code points a terminal's cells show.
#pragma once

#include <string>
#include <string_view>

// An unpaired surrogate becomes U+FFFD.
std::u32string CodePoints(std::u16string_view text);
