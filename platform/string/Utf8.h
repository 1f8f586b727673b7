// UTF-8 for the libraries and programs that take or give it (SDL, fontconfig, a
// program's arguments, text on a terminal), converted to and from the UTF-16 the
// platform's text is made of.
//
// Both directions are strict and always give valid text. To UTF-8: an unpaired surrogate
// or a value that is no code point becomes U+FFFD. From UTF-8: a byte that cannot start a
// sequence, a sequence cut short, an overlong form (C0 80 for U+0000) and a surrogate or
// a value past U+10FFFF encoded in UTF-8 become U+FFFD, one for each maximal part of the
// bad sequence (the Unicode Standard's practice), and decoding goes on after it.
#pragma once

#include <string>
#include <string_view>

void AppendUtf8(std::string& out, char32_t cp);
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
