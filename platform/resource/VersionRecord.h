// Text entries of the program's version record (resource 1 of RT_VERSION), such as its
// "ProductVersion", read from the string table of its StringFileInfo block.
#pragma once

#include "platform/base/Types.h"

#include <span>
#include <string>
#include <string_view>

// The value of entry key in the first string table of a version record; empty when the
// record has no such entry or is damaged.
std::u16string ReadVersionString(std::span<const BYTE> record, std::u16string_view key);

// The same from the registered version record.
std::u16string FindVersionString(std::u16string_view key);
