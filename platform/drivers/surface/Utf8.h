// UTF-16 text as the libraries beneath the drivers (SDL, fontconfig) take it.
#pragma once

#include <string>
#include <string_view>

// Unpaired surrogates become U+FFFD, so the result is always valid UTF-8.
std::string Utf16ToUtf8(std::u16string_view text);
