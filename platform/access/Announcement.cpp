/*
 * Turns the difference between two display texts into one phrase, testing a replay mark first,
 * then growth, clearing and shrinkage, with the whole new text as the fallback.
 */
#include "platform/access/Announcement.h"

std::u16string WithoutMarks(std::u16string_view text) {
    std::u16string plain;
    for (char16_t ch : text)
        if (ch != u'[' && ch != u']') plain.push_back(ch);
    return plain;
}

std::u16string MarkedKey(std::u16string_view text) {
    const std::size_t nOpen = text.find(u'[');
    if (nOpen == std::u16string_view::npos) return {};
    // Searching from nOpen keeps a "]" that precedes the "[" from making the length below wrap
    // around.
    const std::size_t nClose = text.find(u']', nOpen);
    if (nClose == std::u16string_view::npos) return {};
    return std::u16string(text.substr(nOpen + 1, nClose - nOpen - 1));
}

std::u16string DisplayAnnouncement(std::u16string_view spoken, std::u16string_view text) {
    if (std::u16string key = MarkedKey(text); !key.empty()) return key;
    if (text == spoken) return {};
    if (text.starts_with(spoken)) return std::u16string(text.substr(spoken.size()));
    if (text.empty()) return u"Display cleared";
    // From "1234" to "123" the tail "4" gives "4 deleted". An empty text must be caught above,
    // since every string starts with it.
    if (spoken.starts_with(text)) return std::u16string(spoken.substr(text.size())) + u" deleted";
    return std::u16string(text);
}
