// Text from a page made safe to write on a terminal, so that no page can send the
// terminal commands: a control character (C0 other than the white space words are
// split at, DEL, C1) is shown in caret notation (ESC as ^[, BEL as ^G, DEL as ^?) or,
// for C1, as <U+009B>, and a byte that is no part of well-formed UTF-8 as <FF>, the way
// less shows them. Everything else is kept as it is.
#pragma once

#include <string>
#include <string_view>

std::string PrintableText(std::string_view svUtf8);
