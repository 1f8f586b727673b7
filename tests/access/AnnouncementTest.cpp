// The phrase for each kind of change of the display's text.
#include "platform/access/Announcement.h"
#include "platform/string/Utf8.h"

#include <gtest/gtest.h>

namespace {

struct ANNOUNCEMENT_CASE {
    const char16_t* spoken;
    const char16_t* text;
    const char* phrase;
};

TEST(AnnouncementTest, EachChangeHasItsPhrase) {
    const ANNOUNCEMENT_CASE cases[] = {
        {u"", u"5", "5"},                 // a tap
        {u"12", u"125550100", "5550100"}, // a paste
        {u"123", u"12", "3 deleted"},     // Backspace
        {u"123", u"", "Display cleared"}, // Clear Display
        {u"", u"", ""},                   // Clear on an empty display
        {u"123", u"1[2]3", "2"},          // a replay's mark
        {u"123", u"123", ""},             // the marks gone at the replay's end
        {u"12", u"9", "9"},               // replaced
        {u"12", u"[1]2", "1"},            // the first mark
    };
    for (const ANNOUNCEMENT_CASE& c : cases)
        EXPECT_EQ(Utf16ToUtf8(DisplayAnnouncement(c.spoken, c.text)), c.phrase)
            << Utf16ToUtf8(c.spoken) << " -> " << Utf16ToUtf8(c.text);
}

} // namespace
