// What a screen reader is told when the display's text changes, as a short phrase.
//
// During a replay the display marks the sounding key in brackets, "12[3]4": the phrase is
// that key, once per mark. Otherwise it is what the display gained ("5" for a tap,
// "5550100" for a paste), what it lost ("4 deleted"), "Display cleared", or the whole
// new text when it was replaced. A replay's end (the brackets going) says nothing.
#pragma once

#include <string>
#include <string_view>

// The text without a replay's brackets.
std::u16string WithoutMarks(std::u16string_view text);
// The bracketed key of a replay's mark, or empty when the text has none.
std::u16string MarkedKey(std::u16string_view text);
// The phrase for a change from spoken (the text last announced, brackets removed) to
// text; empty when there is nothing to say.
std::u16string DisplayAnnouncement(std::u16string_view spoken, std::u16string_view text);
