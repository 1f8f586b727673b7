// The lines of text drawn with TEXT_ALIGN::CenterLines: each carriage return (with the
// line feed that may follow it) ends one. Every painter splits them the same way.
#pragma once

#include <string_view>
#include <vector>

inline std::vector<std::u16string_view> SplitCenterLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') continue;
        lines.push_back(text.substr(nStart, i - nStart));
        if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        nStart = i + 1;
    }
    lines.push_back(text.substr(nStart));
    return lines;
}
