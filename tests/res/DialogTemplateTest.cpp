// The two dialog templates, read back through the registry the way the dialog framework
// reads them: header, font, then each control on its DWORD boundary.
#include "platform/resource/ByteReader.h"
#include "platform/resource/Resources.h"
#include "platform/window/Window.h"
#include "res/Resource.h"
#include "tests/support/KeypadKeys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// In a template this word means that a number follows in place of text.
constexpr WORD ORDINAL = 0xFFFF;
constexpr WORD BUTTON_ATOM = 0x0080;
constexpr WORD STATIC_ATOM = 0x0082;

struct CONTROL {
    // Taken after the alignment and counted from the start of the resource.
    std::size_t nOffset{0};
    DWORD dwStyle{0}, dwExStyle{0};
    short x{0}, y{0}, cx{0}, cy{0};
    WORD wId{0};
    // With the mark 0xFFFF, wClass is the number of a predefined class. The reader takes these two
    // words for granted: a class given by name would put all later fields out of step.
    WORD wClassMark{0}, wClass{0};
    std::u16string text;
    WORD wTitleOrdinal{0}; // set when the title is 0xFFFF and an ordinal
    WORD wCreationBytes{0};
};

struct TEMPLATE {
    DWORD dwStyle{0}, dwExStyle{0};
    WORD wCount{0};
    short x{0}, y{0}, cx{0}, cy{0};
    // Read as one word each, which fits only a template with no menu and the default dialog class,
    // where both are zero.
    WORD wMenu{0}, wClass{0};
    std::u16string caption;
    WORD wPointSize{0};
    std::u16string face;
    std::vector<CONTROL> controls;
    std::size_t nEnd{0};
    bool bOverrun{false};
};

// The fields have no names or offsets in the data, so the order of the reads is the layout. Each
// read moves the position on, and one that is missing or of the wrong width shifts everything
// after it.
TEMPLATE ReadTemplate(std::span<const BYTE> bytes) {
    CByteReader r(bytes);
    TEMPLATE t;
    t.dwStyle = r.DWord();
    t.dwExStyle = r.DWord();
    t.wCount = r.Word();
    // The comma operator runs from left to right, so the four values are read in stored order.
    t.x = r.Short(), t.y = r.Short(), t.cx = r.Short(), t.cy = r.Short();
    t.wMenu = r.Word();
    t.wClass = r.Word();
    t.caption = r.Text();
    // Point size and face are stored only when this style bit is set. Reading them without it
    // would eat into the first control.
    if (t.dwStyle & DS_SETFONT) {
        t.wPointSize = r.Word();
        t.face = r.Text();
    }
    // Stopping at a failed read keeps a wrong count from adding up to 65535 controls made of
    // zeros. The control that ran over the end is still added.
    for (WORD i = 0; i < t.wCount && !r.Failed(); ++i) {
        // The padding belongs before a control, not after it, so nEnd stays directly behind the
        // last control's final word.
        r.AlignDWord();
        CONTROL c;
        c.nOffset = r.Pos();
        c.dwStyle = r.DWord();
        c.dwExStyle = r.DWord();
        c.x = r.Short(), c.y = r.Short(), c.cx = r.Short(), c.cy = r.Short();
        c.wId = r.Word();
        c.wClassMark = r.Word();
        c.wClass = r.Word();
        // A second reader looks at the word without moving the first. If it isn't 0xFFFF it is
        // already the first character of the title, or the zero of an empty one, and Text() must
        // still find it there.
        CByteReader peek(bytes, r.Pos());
        if (peek.Word() == ORDINAL) {
            r.Word();
            c.wTitleOrdinal = r.Word();
        } else {
            c.text = r.Text();
        }
        // Only the count is read. Creation data behind it would be taken for the next control, so
        // this reader relies on a count of zero.
        c.wCreationBytes = r.Word();
        t.controls.push_back(c);
    }
    t.nEnd = r.Pos();
    t.bOverrun = r.Failed();
    return t;
}

// A resource that isn't found is an empty span, which reads as zeros with no controls and bOverrun
// set.
TEMPLATE FindTemplate(UINT nId) {
    return ReadTemplate(FindResource(RT_DIALOG, static_cast<WORD>(nId), LANG_ENGLISH_UK));
}

// Every control of either template is a predefined class, with no extended style and no
// creation data, and the template ends with its last control.
void ExpectWellFormed(const TEMPLATE& t, std::size_t nSize) {
    // Reads past the end give zero, so a template cut short could still pass the comparisons with
    // zero below.
    EXPECT_FALSE(t.bOverrun);
    // Bytes left over after the last control fail here, even when every field was read.
    EXPECT_EQ(t.nEnd, nSize);
    EXPECT_EQ(t.dwExStyle, 0u);
    EXPECT_EQ(t.wMenu, 0);
    EXPECT_EQ(t.wClass, 0);
    // A failed ASSERT leaves only this function and the calling test runs on, so tests that index
    // the controls check the count themselves.
    ASSERT_EQ(t.controls.size(), t.wCount);
    for (const CONTROL& c : t.controls) {
        EXPECT_EQ(c.nOffset % 4, 0u) << "control " << c.wId;
        EXPECT_EQ(c.dwExStyle, 0u);
        EXPECT_EQ(c.wClassMark, ORDINAL);
        EXPECT_EQ(c.wCreationBytes, 0);
    }
}

} // namespace

// Ties the numbers used in the tests below to style names. For the dialog: 0x80000000 + 0xC00000 +
// 0x80000 + 0x80 + 0x40 = 0x80C800C0.
TEST(DialogTemplates, StyleWordsAreTheNamedStyles) {
    EXPECT_EQ(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, 0x80C800C0u);
    EXPECT_EQ(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | SS_LEFTNOWORDWRAP, 0x5082000Cu);
    EXPECT_EQ(WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0x50010000u);
    EXPECT_EQ(WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER, 0x50020001u);
    EXPECT_EQ(WS_CHILD | WS_VISIBLE | SS_ICON, 0x50000003u);
}

TEST(DialogTemplates, StoredUnderBritishEnglishOnly) {
    for (UINT nId : {IDD_TONQUIL_DIALOG, IDD_ABOUTBOX}) {
        EXPECT_FALSE(FindResource(RT_DIALOG, static_cast<WORD>(nId), LANG_ENGLISH_UK).empty()) << nId;
        // The lookup must not fall back to the British copy when asked for another language.
        EXPECT_TRUE(FindResource(RT_DIALOG, static_cast<WORD>(nId), LANG_ENGLISH_US).empty()) << nId;
    }
}

TEST(DialogTemplates, KeypadHeader) {
    const std::span<const BYTE> bytes = FindResource(RT_DIALOG, IDD_TONQUIL_DIALOG, LANG_ENGLISH_UK);
    const TEMPLATE t = ReadTemplate(bytes);
    ExpectWellFormed(t, bytes.size());
    EXPECT_EQ(t.dwStyle, 0x80C800C0u);
    EXPECT_EQ(t.dwStyle & WS_VISIBLE, 0u) << "the modal run shows it";
    // The display and sixteen keys.
    EXPECT_EQ(t.wCount, 17);
    EXPECT_EQ((std::vector<short>{t.x, t.y, t.cx, t.cy}), (std::vector<short>{0, 0, 80, 86}));
    EXPECT_EQ(t.caption, u"Tonquil");
    EXPECT_EQ(t.wPointSize, 16);
    EXPECT_EQ(t.face, u"Tahoma");
}

TEST(DialogTemplates, DisplaySpansTheGridAboveIt) {
    const TEMPLATE t = FindTemplate(IDD_TONQUIL_DIALOG);
    ASSERT_FALSE(t.controls.empty());
    const CONTROL& display = t.controls[0];
    EXPECT_EQ(display.wId, IDC_DISPLAY);
    EXPECT_EQ(display.wClass, STATIC_ATOM);
    EXPECT_EQ(display.dwStyle, 0x5082000Cu);
    // The display runs from x = 3 to 77, as the grid does: the last key column starts at 3 + 19 *
    // 3 = 60 and is 17 wide. It ends at y = 14, two units above the first row of keys.
    EXPECT_EQ((std::vector<short>{display.x, display.y, display.cx, display.cy}),
              (std::vector<short>{3, 3, 74, 11}));
    EXPECT_EQ(display.text, u"");
}

TEST(DialogTemplates, KeysFormAFourByFourGridInTabOrder) {
    const TEMPLATE t = FindTemplate(IDD_TONQUIL_DIALOG);
    ASSERT_EQ(t.controls.size(), 17u);
    // The keys in tab order, each with the character its command appends.
    for (std::size_t k = 0; k < KEYPAD.size(); ++k) {
        // Control 0 is the display, so key k is control k + 1. The count checked above keeps this
        // in range for sixteen keys.
        const CONTROL& key = t.controls[k + 1];
        const KEYPAD_KEY& expected = KEYPAD[k];
        SCOPED_TRACE(testing::Message() << "key " << expected.nId);
        EXPECT_EQ(key.wId, expected.nId);
        EXPECT_EQ(key.text, expected.Caption());
        EXPECT_EQ(key.wClass, BUTTON_ATOM);
        EXPECT_EQ(key.dwStyle, 0x50010000u);
        // A step of 19 is a key of 17 and a gap of 2.
        EXPECT_EQ(key.x, 3 + 19 * static_cast<short>(expected.nColumn));
        // A step of 17 is a key of 16 and a gap of 1. The last row starts at 67 and ends at 83,
        // which leaves 3 units of the dialog's height of 86.
        EXPECT_EQ(key.y, 16 + 17 * static_cast<short>(expected.nRow));
        EXPECT_EQ(key.cx, 17);
        EXPECT_EQ(key.cy, 16);
    }
}

TEST(DialogTemplates, AboutBox) {
    const std::span<const BYTE> bytes = FindResource(RT_DIALOG, IDD_ABOUTBOX, LANG_ENGLISH_UK);
    const TEMPLATE t = ReadTemplate(bytes);
    ExpectWellFormed(t, bytes.size());
    EXPECT_EQ(t.dwStyle, 0x80C800C0u);
    EXPECT_EQ((std::vector<short>{t.x, t.y, t.cx, t.cy}), (std::vector<short>{0, 0, 140, 151}));
    EXPECT_EQ(t.caption, u"Dialog");
    EXPECT_EQ(t.wPointSize, 8);
    EXPECT_EQ(t.face, u"System");
    ASSERT_EQ(t.controls.size(), 2u);

    const CONTROL& text = t.controls[0];
    EXPECT_EQ(text.wId, IDC_STATIC);
    EXPECT_EQ(text.wClass, STATIC_ATOM);
    EXPECT_EQ(text.dwStyle, 0x50020001u);
    EXPECT_EQ((std::vector<short>{text.x, text.y, text.cx, text.cy}), (std::vector<short>{7, 53, 122, 69}));

    const CONTROL& icon = t.controls[1];
    EXPECT_EQ(icon.wId, IDC_STATIC);
    EXPECT_EQ(icon.wClass, STATIC_ATOM);
    EXPECT_EQ(icon.dwStyle, 0x50000003u);
    EXPECT_EQ((std::vector<short>{icon.x, icon.y, icon.cx, icon.cy}), (std::vector<short>{58, 26, 20, 20}));
    // The picture is named by number in the title, so the control's text stays empty.
    EXPECT_EQ(icon.wTitleOrdinal, IDI_APPICON);
}

TEST(DialogTemplates, AboutTextLinesAreSeparatedByCarriageReturnsOnly) {
    // at() throws when there are no controls, which fails the test instead of reading outside the
    // vector.
    const std::u16string text = FindTemplate(IDD_ABOUTBOX).controls.at(0).text;
    EXPECT_EQ(text.find(u'\n'), std::u16string::npos);
    // Starts with one empty line to take the text before the first carriage return. Two returns in
    // a row therefore leave an empty line between them, as lines[2] expects.
    std::vector<std::u16string> lines{u""};
    for (char16_t c : text) {
        if (c == u'\r')
            lines.emplace_back();
        else
            lines.back().push_back(c);
    }
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], u"Tonquil v1.04");
    EXPECT_EQ(lines[1], u"Build Date: 31-Dec-2002");
    EXPECT_EQ(lines[2], u"");
    // The wording of this line is left open; it only has to be there.
    EXPECT_FALSE(lines[3].empty());
}
