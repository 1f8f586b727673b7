// The keyboard and the clipboard, as a person uses them. Each case is the input the
// display driver delivers for some keys (text as the layout typed it, keys by their
// virtual code) and everything the keypad did about it: the sequence on the display,
// the replays it ran, what it copied, the note it showed, help, the about box, closing.
#include "tests/dialer/KeypadFixture.h"

#include "platform/window/ButtonControl.h"
#include "platform/window/DialogClipboard.h"
#include "platform/window/WindowSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr DWORD GAP_MS = 25;

using SCRIPT = std::function<void(CHeadlessDisplay&)>;

struct KEY_CASE {
    const char* name;
    std::u16string clipboard; // what the clipboard holds before the keys
    SCRIPT keys;
    std::string dialed; // the display afterwards
    std::string done;   // everything else, in the order the fixture reports it
};

void PrintTo(const KEY_CASE& c, std::ostream* os) { *os << c.name; }

std::u16string Repeat(const char16_t* text, std::size_t nTimes) {
    std::u16string out;
    for (std::size_t i = 0; i < nTimes; ++i)
        out += text;
    return out;
}

class CKeyboardTest : public CKeypadTest, public ::testing::WithParamInterface<KEY_CASE> {
protected:
    // Runs the keys after the tone engine has started; what the keypad did, as text.
    std::string Outcome(const KEY_CASE& c) {
        Display().SetClipboardText(c.clipboard);
        WaitForStart();
        c.keys(Display());
        bool bOpen = false;
        std::string note;
        Display().Call([&] {
            bOpen = true;
            m_dialed = DisplayText();
            note = VisibleNote();
        });
        Run();

        std::vector<std::string> done = Replays();
        if (Display().ClipboardText() != c.clipboard)
            done.push_back("copied " + Narrow(CString(Display().ClipboardText())));
        if (!note.empty()) done.push_back("note " + note);
        if (!m_process.Starts().empty()) done.push_back("help");
        if (!Display().PaintsOf(IDC_STATIC).empty()) done.push_back("about");
        if (!bOpen) done.push_back("closed");
        std::string text;
        for (const std::string& item : done)
            text += (text.empty() ? "" : "; ") + item;
        return text;
    }

    // Each replay: the keys it bracketed in turn, and the tone interval they show.
    std::vector<std::string> Replays() const {
        std::vector<std::string> replays;
        std::string keys;
        std::vector<std::uint64_t> times;
        auto endReplay = [&] {
            if (keys.empty()) return;
            const std::string ms = times.size() < 2 ? "?" : std::to_string(times[1] - times[0] - GAP_MS);
            replays.push_back("replayed " + keys + " at " + ms + " ms");
            keys.clear();
            times.clear();
        };
        for (const DISPLAY_STEP& step : DisplayPaints()) {
            const std::size_t nOpen = step.text.find('[');
            if (nOpen == std::string::npos || nOpen + 1 >= step.text.size()) {
                endReplay();
                continue;
            }
            keys += step.text[nOpen + 1];
            times.push_back(step.nTimeMs);
        }
        endReplay();
        return replays;
    }

    // The text of the keypad's tool tip while it is up, as a person reads it.
    std::string VisibleNote() {
        CWindowSystem& windows = GetWindowSystem();
        const WINDOW_RECORD* pTip = windows.Find(windows.Find(Dialog().m_hWnd)->hToolTip);
        return pTip && pTip->IsVisible() ? Narrow(pTip->strText) : "";
    }

    std::string m_dialed;
};

TEST_P(CKeyboardTest, KeysDoWhatTheySay) {
    const std::string done = Outcome(GetParam());
    EXPECT_EQ(m_dialed, GetParam().dialed);
    EXPECT_EQ(done, GetParam().done);
}

// clang-format off
const KEY_CASE KEY_CASES[] = {
    // Typed characters: text as the layout made it. The driver sends letters as keys too,
    // for shortcuts; alone they do nothing.
    {"US layout: 1, Shift+3, a, Shift+8", u"",
     [](CHeadlessDisplay& d) { d.Type(u"1"); d.Type(u"#"); d.Key('A'); d.Type(u"a"); d.Type(u"*"); },
     "1#A*", ""},
    {"French layout: the digit row types &\xc3\xa9\"'( unshifted, digits with Shift", u"",
     [](CHeadlessDisplay& d) { d.Type(u"&\u00e9\"'("); d.Type(u"12345"); },
     "12345", ""},
    {"Russian layout: the A key types a Cyrillic letter, no key", u"",
     [](CHeadlessDisplay& d) { d.Key('F'); d.Type(u"\u0430"); d.Type(u"9"); },
     "9", ""},
    {"lower case a-d press A-D", u"",
     [](CHeadlessDisplay& d) { d.Type(u"dcba"); },
     "DCBA", ""},
    {"numeric keypad digits and *", u"",
     [](CHeadlessDisplay& d) { for (char16_t ch : std::u16string(u"0123456789*")) d.Type(std::u16string(1, ch)); },
     "0123456789*", ""},
    {"characters that name no key press nothing", u"",
     [](CHeadlessDisplay& d) { d.Type(u"+e 5x"); },
     "5", ""},
    // Corrections.
    {"Backspace takes off the last key", u"",
     [](CHeadlessDisplay& d) { d.Type(u"123"); d.Key(VK_BACK); },
     "12", ""},
    {"Backspace on an empty display does nothing", u"",
     [](CHeadlessDisplay& d) { d.Type(u"1"); d.Key(VK_BACK); d.Key(VK_BACK); d.Type(u"2"); },
     "2", ""},
    {"Delete clears the display", u"",
     [](CHeadlessDisplay& d) { d.Type(u"123"); d.Key(VK_DELETE); },
     "", ""},
    // The command bar's commands.
    {"Ctrl+R replays", u"",
     [](CHeadlessDisplay& d) { d.Type(u"12"); d.Chord(FCONTROL, 'R'); },
     "12", "replayed 12 at 300 ms"},
    {"Ctrl+Shift+R replays slowly", u"",
     [](CHeadlessDisplay& d) { d.Type(u"12"); d.Chord(FCONTROL | FSHIFT, 'R'); },
     "12", "replayed 12 at 500 ms"},
    {"Ctrl+F replays fast", u"",
     [](CHeadlessDisplay& d) { d.Type(u"12"); d.Chord(FCONTROL, 'F'); },
     "12", "replayed 12 at 160 ms"},
    {"R and Alt+R alone do nothing", u"",
     [](CHeadlessDisplay& d) { d.Type(u"12"); d.Key('R'); d.Type(u"r"); d.Chord(FALT, 'R'); },
     "12", ""},
    {"F1 opens help", u"",
     [](CHeadlessDisplay& d) { d.Key(VK_F1); },
     "", "help"},
    {"Ctrl+I opens the about box, Escape closes it alone", u"",
     [](CHeadlessDisplay& d) { d.Type(u"1"); d.Chord(FCONTROL, 'I'); d.Key(VK_ESCAPE); d.Type(u"2"); },
     "12", "about"},
    // The command bar follows the keys in the tab order, each of its buttons in turn.
    {"Tab past D reaches About, then Clear Display", u"",
     [](CHeadlessDisplay& d) {
         d.Type(u"12");
         for (int i = 0; i < 16; ++i) d.Key(VK_TAB);
         d.Key(VK_SPACE); d.Key(VK_ESCAPE);
         d.Key(VK_TAB); d.Key(VK_RETURN);
     },
     "", "about"},
    {"Shift+Tab from 1 reaches Fast Replay, then Replay", u"",
     [](CHeadlessDisplay& d) {
         d.Type(u"12"); d.Key(VK_TAB, true); d.Key(VK_SPACE); d.Key(VK_TAB, true); d.Key(VK_RETURN);
     },
     "12", "replayed 12 at 160 ms; replayed 12 at 300 ms"},
    {"Ctrl+W closes", u"", [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'W'); }, "", "closed"},
    {"Ctrl+Q closes", u"", [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'Q'); }, "", "closed"},
    {"Escape closes", u"", [](CHeadlessDisplay& d) { d.Key(VK_ESCAPE); }, "", "closed"},
    // Copy: the sequence, never the replay's brackets.
    {"Ctrl+C copies the sequence", u"old",
     [](CHeadlessDisplay& d) { d.Type(u"12#"); d.Chord(FCONTROL, 'C'); },
     "12#", "copied 12#"},
    {"Ctrl+Insert copies the sequence", u"old",
     [](CHeadlessDisplay& d) { d.Type(u"9"); d.Chord(FCONTROL, VK_INSERT); },
     "9", "copied 9"},
    {"copy during a replay copies the plain sequence", u"old",
     [](CHeadlessDisplay& d) { d.Type(u"12"); d.Chord(FCONTROL, 'R'); d.Chord(FCONTROL, 'C'); },
     "12", "replayed 12 at 300 ms; copied 12"},
    {"copy of an empty display leaves the clipboard alone", u"old",
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'C'); },
     "", ""},
    // Paste: the keys in order, separators skipped, whole or not at all.
    {"Ctrl+V dials a number with dashes", u"555-0100",
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     "5550100", ""},
    {"Shift+Insert dials a number with brackets, spaces and a line end", u"(030) 123 45 67\n",
     [](CHeadlessDisplay& d) { d.Type(u"9"); d.Chord(FSHIFT, VK_INSERT); },
     "90301234567", ""},
    {"paste of keys mixed with separators of every kind", u"12ab/*#.c\u2009d\u2013\u00a00\t",
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     "12AB*#CD0", ""},
    {"a refused character: nothing pressed, the person told which", u"+49 30 1234",
     [](CHeadlessDisplay& d) { d.Type(u"7"); d.Chord(FCONTROL, 'V'); },
     "7", "note \"+\" is not a key"},
    {"a refused character at the end still refuses it all", u"1234x",
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     "", "note \"x\" is not a key"},
    {"a character the font has no glyph for is named by its code, not shown as a box", u"\uFF11",
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     "", "note U+FF11 is not a key"},
    {"a control character is named by its code", u"12\a",
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     "", "note U+0007 is not a key"},
    {"an empty clipboard", u"",
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     "", "note Nothing to paste"},
    {"the most keys a paste takes", Repeat(u"1", MAX_PASTE_KEYS),
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     std::string(MAX_PASTE_KEYS, '1'), ""},
    {"one key more is too long", Repeat(u"1", MAX_PASTE_KEYS + 1),
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     "", "note Too long to paste"},
    {"so are few keys in too many characters", Repeat(u"1    ", MAX_PASTE_CHARS / 4),
     [](CHeadlessDisplay& d) { d.Chord(FCONTROL, 'V'); },
     "", "note Too long to paste"},
    {"a clipboard of megabytes", Repeat(u"1", 2 << 20),
     [](CHeadlessDisplay& d) { d.Type(u"3"); d.Chord(FCONTROL, 'V'); },
     "3", "note Too long to paste"},
    // A replay holds the keyboard as it holds taps: everything after it, in order.
    {"during a replay the keyboard waits its turn", u"45",
     [](CHeadlessDisplay& d) {
         d.Type(u"12"); d.Chord(FCONTROL, 'R'); d.Type(u"3"); d.Key(VK_BACK); d.Chord(FCONTROL, 'V');
         d.Chord(FCONTROL, 'F');
     },
     "1245", "replayed 12 at 300 ms; replayed 1245 at 160 ms"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Keypad, CKeyboardTest, ::testing::ValuesIn(KEY_CASES));

TEST_F(CKeypadTest, ATypedKeyShowsItsButtonPressedForAMomentAsATapWould) {
    std::uint64_t nTypedMs = 0;
    Display().Wait(10);
    Display().Call([this] { Display().ClearPaints(); });
    ReadClock(nTypedMs);
    Display().Type(u"5");
    Display().Wait(1000);
    Run();

    // Pressed in at once, raised again a moment later; nothing in between.
    std::vector<std::uint64_t> times;
    for (const PAINT_RECORD& paint : Display().PaintsOf(IDC_KEY_5))
        times.push_back(paint.nTimeMs - nTypedMs);
    EXPECT_EQ(times, (std::vector<std::uint64_t>{0, CButtonControl::KEY_PRESS_SHOW_MS}));
}

TEST_F(CKeyboardTest, APasteInTheAboutBoxDoesNothing) {
    bool bAboutUp = false;
    bool bNote = true;
    Display().SetClipboardText(u"12");
    Display().Chord(FCONTROL, 'I');
    Display().Chord(FCONTROL, 'V');
    Display().Call([&] {
        CWindowSystem& windows = GetWindowSystem();
        const WINDOW_RECORD* pAbout = windows.Find(windows.ActiveWindow());
        bAboutUp = pAbout && pAbout->hWnd != Dialog().m_hWnd;
        const WINDOW_RECORD* pTip = pAbout ? windows.Find(pAbout->hToolTip) : nullptr;
        bNote = pTip && pTip->IsVisible();
    });
    Display().Key(VK_ESCAPE);
    Display().Call([&] { m_dialed = DisplayText(); });
    Run();

    EXPECT_TRUE(bAboutUp);
    EXPECT_FALSE(bNote);
    EXPECT_EQ(m_dialed, "");
}

TEST_F(CKeyboardTest, ANoteOnARefusedPasteGoesAfterItsTime) {
    std::string early, late;
    Display().SetClipboardText(u"12x");
    Display().Chord(FCONTROL, 'V');
    Display().Wait(NOTE_SHOW_MS - 1);
    Display().Call([&] { early = VisibleNote(); });
    Display().Wait(2);
    Display().Call([&] { late = VisibleNote(); });
    Run();

    EXPECT_EQ(early, "\"x\" is not a key");
    EXPECT_EQ(late, "");
}

} // namespace
