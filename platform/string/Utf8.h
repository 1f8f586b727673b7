// UTF-8 for the libraries and programs that take it (SDL, fontconfig, a program's
// arguments, text on a terminal). The result is always valid UTF-8: an unpaired
// surrogate or a value that is no code point becomes U+FFFD.
#pragma once

#include <string>
#include <string_view>

void AppendUtf8(std::string& out, char32_t cp);
std::string Utf16ToUtf8(std::u16string_view text);
