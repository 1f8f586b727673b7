// Writes the fuzzers' seeds: the program's real resources and help page, and command
// lines and texts like those the program meets, each put together the way its fuzzer
// takes its input apart (FuzzInput.h).
//
//     fuzz_seed_writer CORPUS_DIR HELP_PAGE
//
// writes CORPUS_DIR/NAME/SEED for every fuzzer NAME; the seeds are checked in under
// fuzz/corpus/ (scripts/write-fuzz-seeds).
#include "fuzz/FuzzInput.h"
#include "platform/resource/Resources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Resource numbers as the program's resource table has them.
constexpr WORD KEYPAD_DIALOG = 165, ABOUT_DIALOG = 170, COMMAND_BAR = 168, APP_ICON = 128;
constexpr WORD LARGE_ICON = 1, SMALL_ICON = 2;

// Set once in main before the seed functions run; both Write overloads resolve their paths against
// it.
fs::path g_corpus;

// A view, not a copy, so the text must outlive it. CFuzzSeed copies what it is given, which is why
// temporaries can be passed in the chains below.
std::span<const BYTE> Bytes(std::string_view sv) {
    return {reinterpret_cast<const BYTE*>(sv.data()), sv.size()};
}

// Low byte first, as CFuzzInput::Text16 puts the pairs together again: u"A" becomes 41 00. Units
// are copied one by one, with no check that surrogates are paired.
std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
    std::vector<BYTE> bytes;
    for (char16_t ch : text) {
        bytes.push_back(static_cast<BYTE>(ch));
        bytes.push_back(static_cast<BYTE>(ch >> 8));
    }
    return bytes;
}

// Makes the fuzzer's directory if it is absent and replaces a seed of the same name, so the writer
// can be run again over an existing corpus.
void Write(const char* pszFuzzer, const char* pszSeed, std::span<const BYTE> bytes) {
    const fs::path dir = g_corpus / pszFuzzer;
    fs::create_directories(dir);
    std::ofstream(dir / pszSeed, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Write(const char* pszFuzzer, const char* pszSeed, const CFuzzSeed& seed) {
    Write(pszFuzzer, pszSeed, seed.Bytes());
}

void WriteResourceSeeds() {
    Write("dialog_template", "keypad", FindResource(RT_DIALOG, KEYPAD_DIALOG));
    Write("dialog_template", "about", FindResource(RT_DIALOG, ABOUT_DIALOG));

    // The toolbar carries a length because the bitmap follows it; the bitmap needs none, since the
    // fuzzer takes it as the rest. The first byte gives a scale of 1 + (byte & 3), so 0 here
    // paints at 1 and the next seed's 1 paints at 2.
    Write("toolbar", "command-bar",
          CFuzzSeed()
              .Byte(0)
              .Part(FindResource(RT_TOOLBAR, COMMAND_BAR))
              .Bytes(FindResource(RT_BITMAP, COMMAND_BAR)));
    Write("toolbar", "command-bar-doubled",
          CFuzzSeed()
              .Byte(1)
              .Part(FindResource(RT_TOOLBAR, COMMAND_BAR))
              .Bytes(FindResource(RT_BITMAP, COMMAND_BAR)));

    // A flag byte and six words, 13 bytes in all, then the image without a length. Only the flags
    // and the last two words differ between the seeds.
    const auto dib = [](BYTE bFlags, std::span<const BYTE> image, WORD wRight, WORD wBottom) {
        return CFuzzSeed().Byte(bFlags).Word(2).Word(3).Word(16).Word(0).Word(wRight).Word(wBottom).Bytes(
            image);
    };
    Write("dib", "toolbar-strip", dib(0, FindResource(RT_BITMAP, COMMAND_BAR), 32, 15));
    Write("dib", "icon-32", dib(1, FindResource(RT_ICON, LARGE_ICON), 0, 0));
    Write("dib", "icon-16-doubled", dib(3, FindResource(RT_ICON, SMALL_ICON), 0, 0));

    // The box is 32 by 32. Each image follows the number it is to be registered under. The fuzzer
    // reads four images but only two are written: the other two come out as number 0 with no
    // bytes.
    Write("icon_directory", "app-icon",
          CFuzzSeed()
              .Byte(32)
              .Byte(32)
              .Part(FindResource(RT_GROUP_ICON, APP_ICON))
              .Word(LARGE_ICON)
              .Part(FindResource(RT_ICON, LARGE_ICON))
              .Word(SMALL_ICON)
              .Part(FindResource(RT_ICON, SMALL_ICON)));
}

// A string block: sixteen counted strings, the empty ones a count of zero.
std::vector<BYTE> StringBlock(const std::vector<std::u16string>& strings) {
    CFuzzSeed block;
    // Exactly sixteen strings are written whatever the list's length: missing ones become a zero
    // count and any after the sixteenth are left out. A string's place in the block is part of its
    // number, so an empty one still needs its count.
    for (std::size_t i = 0; i < 16; ++i) {
        const std::u16string text = i < strings.size() ? strings[i] : u"";
        // The count is in UTF-16 units, not bytes, and no terminating zero follows the text.
        block.Word(static_cast<WORD>(text.size()));
        for (char16_t ch : text)
            block.Word(ch);
    }
    return block.Bytes();
}

void WriteTextSeeds(const std::string& strPage) {
    Write("html_text", "help-page", CFuzzSeed().Byte(78).Bytes(Bytes(strPage)));
    Write("html_text", "narrow",
          CFuzzSeed().Byte(20).Bytes(Bytes("<ul><li>a <b>b</b></li></ul><p>x&amp;y</p>")));
    // The width is a word here, taken modulo 2048, so 640 stays 640; the html_text seeds above
    // give theirs as one byte.
    Write("help_page", "help-page", CFuzzSeed().Word(640).Bytes(Bytes(strPage)));
    Write("help_page", "table",
          CFuzzSeed().Word(120).Bytes(Bytes("<table><tr><th>&nbsp;</th><td>1<br>2</td></tr></table>"
                                            "<p><kbd>F1</kbd> <code>a b</code></p><hr>")));

    // No fields in front: the UTF-8 fuzzer reads its whole input as text.
    Write("utf8", "help-page", Bytes(strPage));
    // Two-, three- and four-byte characters, the last becoming a surrogate pair, then two invalid
    // sequences: an encoded surrogate and an overlong zero. The literal is split before the 5
    // because a hex escape would otherwise take it as one more digit.
    Write("utf8", "mixed",
          Bytes("caf\xc3\xa9 \xf0\x9d\x84\x9e \xe2\x80\x9c"
                "5\xe2\x80\x9d \xed\xa0\x80 \xc0\x80"));

    struct FORMAT_SEED {
        const char* pszName;
        std::u16string_view format;
        BYTE bOrder;
    };
    const FORMAT_SEED formats[] = {
        {"tip-fallback", u"STR%d?", 3},
        {"every-conversion", u"%-8s|%08X|%+d|%c|%%|%5.2s|%#x|%u|% i", 0},
        {"string-first", u"%s=%c (%lld)", 1},
        {"widths", u"[%*d] [%.3d] [%-5u]", 2},
    };
    // Every format gets the same arguments; only the format and the order byte change. As signed
    // 32-bit numbers the first two are -10 and -1.
    for (const FORMAT_SEED& seed : formats)
        Write("cstring_format", seed.pszName,
              CFuzzSeed()
                  .Part(Utf16Bytes(seed.format))
                  .Part(Utf16Bytes(u"Clear Display"))
                  .DWord(0xFFFFFFF6)
                  .DWord(0xFFFFFFFF)
                  .DWord(42)
                  .Word(u'#')
                  .DWord(3)
                  .DWord(4)
                  .Byte(seed.bOrder));

    const std::vector<BYTE> tips =
        StringBlock({u"", u"About", u"Clear Display", u"Slow Replay", u"Replay", u"Fast Replay"});
    // Numbers 1, 5 and 16 are looked up. Block n holds strings (n - 1) * 16 to n * 16 - 1, so 1 is
    // "About" and 5 is "Fast Replay" in block 1, while 16 is the first string of block 2, "x".
    Write("load_string", "tips",
          CFuzzSeed().Word(1).Word(5).Word(16).Word(1).Part(tips).Word(2).Part(StringBlock({u"x"})));

    // The part is written as 01 00 32, and the resource text after it runs to the end of the
    // input.
    Write("desktop_scale", "xft-192",
          CFuzzSeed().Part(Bytes("2")).Bytes(Bytes("Xft.antialias:\t1\nXft.dpi:\t192\n")));
    Write("desktop_scale", "fraction", CFuzzSeed().Part(Bytes("")).Bytes(Bytes("Xft.dpi: 120.5\n")));

    // Lines of the font match cache whose paths are absent, so they hold wherever the
    // fuzzer runs.
    const auto fontCache = [](std::string_view svLines) {
        // The three words match the size, weight and resolution in the Tahoma lines below, so the
        // lookup has lines that fit it.
        return CFuzzSeed().Word(10).Word(700).Word(192).Bytes(Bytes(svLines));
    };
    Write("font_match_cache", "absent-font",
          fontCache("watch /nonexistent-fonts.conf absent\n"
                    "font Tahoma 10 700 192 /nonexistent-font.ttf 0 14 32 32 absent\n"
                    "run Tahoma 10 700 192 5 13 2 2 0080FF07\n"
                    "run Tahoma 10 700 192 % 0 0 0 -\n"));
    // Fields are parted by spaces and entries by line ends, so a space, a percent sign or a line
    // end inside a name is written as %20, %25 or %0A.
    Write("font_match_cache", "escaped",
          fontCache("watch /nonexistent%20folder absent\nwatch /nonexistent%25 absent\n"
                    "font Tah%20oma 8 400 96 /nonexistent%0A.ttf 1 7 16 16 absent\n"
                    "font Tahoma 10 700 192 /nonexistent-font.ttf 0 14 32 32 absent\n"
                    "run Tah%20oma 8 400 96 %0A 3 1 1 FF\n"));

    // A terminal's keys: digits and a shortcut, arrows, F1, an SGR and an X10 mouse
    // click, a bracketed paste, and a lone Escape.
    Write("terminal_input", "keys", CFuzzSeed().Byte(0).Bytes(Bytes("12#\x12\x1b[A\x1bOP\x7f")));
    Write("terminal_input", "mouse-sgr", CFuzzSeed().Byte(0).Bytes(Bytes("\x1b[<0;40;12M\x1b[<0;40;12m")));
    // The older form sends each value plus 32 as one character: a space is button 0, # is a
    // release, and ! and , are column 1 and row 12. The first byte picks the terminal type, here
    // the second in the fuzzer's list.
    Write("terminal_input", "mouse-x10", CFuzzSeed().Byte(1).Bytes(Bytes("\x1b[M !,\x1b[M#!,")));
    Write("terminal_input", "paste",
          CFuzzSeed().Byte(0).Bytes(Bytes("\x1b[200~(030) 123-45 67\xc3\xa9\x1b[201~\x1b")));

    // The program's name is left out because the fuzzer puts it in front itself.
    const std::vector<std::vector<std::string>> commandLines = {
        {"--speed", "slow", "-o", "menu.wav", "123#"},
        {"--rate=8000", "--tone", "100", "--gap=0", "(030) 123-45,67"},
        {"--format", "raw", "--pause", "500", "--", "1,,2"},
        {"--help"},
        {"-oout.wav", "--keys-from", "-"},
    };
    int nLine = 0;
    for (const std::vector<std::string>& arguments : commandLines) {
        CFuzzSeed seed;
        // The fuzzer takes this count modulo 9, so a list of more than eight arguments would be
        // read back short. The longest here has six.
        seed.Byte(static_cast<BYTE>(arguments.size()));
        for (const std::string& strArgument : arguments)
            seed.Part(Bytes(strArgument));
        // Seeds are numbered from 1 by their place in the list, so a new command line belongs at
        // the end if the existing names are to stay.
        Write("render_command_line", ("command-line-" + std::to_string(++nLine)).c_str(), seed);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seed_writer CORPUS_DIR HELP_PAGE\n");
        return 2;
    }
    g_corpus = argv[1];
    std::ifstream page(argv[2], std::ios::binary);
    std::stringstream text;
    text << page.rdbuf();
    // A file that did not open shows here, before any seed is written. An empty page passes:
    // inserting nothing marks only the text stream as failed, and its text is then empty.
    if (!page) {
        std::fprintf(stderr, "fuzz_seed_writer: cannot read %s\n", argv[2]);
        return 1;
    }
    WriteResourceSeeds();
    WriteTextSeeds(text.str());
    return 0;
}
