// The font match cache: a file written for one set of fontconfig inputs is used exactly
// while those inputs are as they were, and every other file, whatever is wrong with it,
// counts as absent. Then the font cache on top: fonts from the match cache draw the same
// pixels as fontconfig's, and the check once idle rewrites a cache fontconfig contradicts.
//
// The file states need no fontconfig: the watched paths are files and folders of the
// test's own temporary folder, and their times are set with utimensat, never waited for.
#include "platform/drivers/surface/FontMatchCache.h"
#include "platform/drivers/surface/FontCache.h"
#include "platform/drivers/surface/FontconfigMatch.h"
#include "platform/drivers/surface/SurfacePainter.h"
#include "tests/support/TempFolder.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const FONT_MATCH_KEY DIALOG_KEY{"Tahoma", 16, FW_NORMAL, 96};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Gives path the modification time nSeconds (and so a new change time).
void SetTime(const fs::path& path, long nSeconds) {
    const timespec times[2] = {{nSeconds, 0}, {nSeconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

// The file's body edited by edit, with its checksum line made right again, so that what
// is refused is the edit and not the checksum.
void EditAndResum(const fs::path& path, const std::function<void(std::string&)>& edit) {
    std::string text = ReadText(path);
    std::string body = text.substr(0, text.rfind("sum "));
    edit(body);
    std::uint64_t nHash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : body)
        nHash = (nHash ^ c) * 0x100000001b3ULL;
    char szSum[32];
    std::snprintf(szSum, sizeof szSum, "sum %016" PRIx64 "\n", nHash);
    WriteText(path, body + szSum);
}

void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t nAt = text.find(from);
    ASSERT_NE(nAt, std::string::npos) << from;
    text.replace(nAt, from.size(), to);
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    ASSERT_NE(text.find(from), std::string::npos) << from;
    for (std::size_t nAt = text.find(from); nAt != std::string::npos; nAt = text.find(from, nAt + to.size()))
        text.replace(nAt, from.size(), to);
}

// An environment variable set for one scope and put back afterwards.
class CScopedVariable {
public:
    CScopedVariable(const char* pszName, const char* pszValue) : m_strName(pszName) {
        if (const char* pszOld = std::getenv(pszName)) m_old = pszOld;
        if (pszValue)
            setenv(pszName, pszValue, 1);
        else
            unsetenv(pszName);
    }
    ~CScopedVariable() {
        if (m_old)
            setenv(m_strName.c_str(), m_old->c_str(), 1);
        else
            unsetenv(m_strName.c_str());
    }

private:
    std::string m_strName;
    std::optional<std::string> m_old;
};

// A fontconfig-like set of inputs in the test's folder, and a cache file recorded for it.
class MatchCacheFiles {
public:
    MatchCacheFiles() {
        const fs::path& root = m_folder.Path();
        fs::create_directories(root / "conf.d");
        fs::create_directories(root / "fonts");
        fs::create_directories(root / "fccache");
        WriteText(Config(), "<fontconfig/>\n");
        WriteText(Font(), "not really a font: only its state matters here\n");
        for (const fs::path& path : {Config(), root / "conf.d", Font(), root / "fonts", root / "fccache"})
            SetTime(path, 1600000000);
    }

    fs::path Root() const { return m_folder.Path(); }
    fs::path Config() const { return Root() / "fonts.conf"; }
    fs::path Font() const { return Root() / "fonts" / "Face.ttf"; }
    fs::path UserConfig() const { return Root() / "user-fonts.conf"; } // not there yet
    fs::path File() const { return Root() / "cache" / "tonquil" / "test.fonts"; }

    FONT_MATCH Match() const { return FONT_MATCH{Font().string(), 0, FONT_METRICS{7, 19}, 21}; }
    static TEXT_RUN_KEY RunKey() { return TEXT_RUN_KEY{DIALOG_KEY, "5"}; }
    static TEXT_RUN Run() { return TEXT_RUN{11, TEXT_COVERAGE{2, 2, {0, 128, 255, 7}}}; }

    std::vector<WATCHED_PATH> Watched() const {
        std::vector<WATCHED_PATH> watched;
        for (const fs::path& path :
             {Config(), Root() / "conf.d", Root() / "fonts", Root() / "fccache", UserConfig()})
            watched.push_back(WATCHED_PATH{path.string(), WatchState(path.string())});
        return watched;
    }

    bool Save() {
        return CFontMatchCache(File().string())
            .Save(FONT_MATCHES{{DIALOG_KEY, Match()}}, TEXT_RUNS{{RunKey(), Run()}}, Watched());
    }

    static std::optional<FONT_MATCH> Find(const fs::path& file, const FONT_MATCH_KEY& key = DIALOG_KEY) {
        return CFontMatchCache(file.string()).Find(key);
    }

private:
    CTempFolder m_folder;
};

struct CACHE_STATE {
    const char* pszName;
    std::function<void(MatchCacheFiles&)> change; // done to the files after the cache was written
    bool bUsed;                                   // whether the match and its line are still found
    FONT_MATCH_KEY key{DIALOG_KEY};               // what is looked up
};

const CACHE_STATE CACHE_STATES[] = {
    {"as written", [](MatchCacheFiles&) {}, true},
    {"the configuration file changed", [](MatchCacheFiles& f) { SetTime(f.Config(), 1600000001); }, false},
    {"a configuration folder changed", [](MatchCacheFiles& f) { SetTime(f.Root() / "conf.d", 1600000001); },
     false},
    {"a font folder changed", [](MatchCacheFiles& f) { SetTime(f.Root() / "fonts", 1600000001); }, false},
    {"fontconfig's cache folder changed",
     [](MatchCacheFiles& f) { SetTime(f.Root() / "fccache", 1600000001); }, false},
    {"the font file changed", [](MatchCacheFiles& f) { SetTime(f.Font(), 1600000001); }, false},
    {"a user configuration appeared", [](MatchCacheFiles& f) { WriteText(f.UserConfig(), "<fontconfig/>"); },
     false},
    {"a watched folder is gone", [](MatchCacheFiles& f) { fs::remove(f.Root() / "fccache"); }, false},
    {"the font file was replaced, its time kept",
     [](MatchCacheFiles& f) {
         fs::remove(f.Font());
         WriteText(f.Font(), "not really a font: only its state matters here\n");
         SetTime(f.Font(), 1600000000);
     },
     false},
    {"another density is asked for", [](MatchCacheFiles&) {}, false,
     FONT_MATCH_KEY{"Tahoma", 16, FW_NORMAL, 192}},
    {"another size is asked for", [](MatchCacheFiles&) {}, false, FONT_MATCH_KEY{"Tahoma", 8, FW_NORMAL, 96}},
    {"another weight is asked for", [](MatchCacheFiles&) {}, false,
     FONT_MATCH_KEY{"Tahoma", 16, FW_BOLD, 96}},
    {"another face is asked for", [](MatchCacheFiles&) {}, false,
     FONT_MATCH_KEY{"System", 16, FW_NORMAL, 96}},
    {"cut short", [](MatchCacheFiles& f) { fs::resize_file(f.File(), fs::file_size(f.File()) / 2); }, false},
    {"empty", [](MatchCacheFiles& f) { fs::resize_file(f.File(), 0); }, false},
    {"garbage", [](MatchCacheFiles& f) { WriteText(f.File(), std::string(4000, '\xA7') + "\n"); }, false},
    {"one byte changed",
     [](MatchCacheFiles& f) {
         std::string text = ReadText(f.File());
         text[text.find(" 7 19 ") + 1] = '8';
         WriteText(f.File(), text);
     },
     false},
    {"another version",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, "font cache 2\n", "font cache 3\n"); });
     },
     false},
    {"written for another program",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, "\nprogram ", "\nprogram x"); });
     },
     false},
    {"a number with a leading zero",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, " 16 400 96 ", " 016 400 96 "); });
     },
     false},
    {"a number too large",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, " 7 19 ", " 7 9999999 "); });
     },
     false},
    {"a field too many",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, " 7 19 ", " 7 19 1 "); });
     },
     false},
    {"a second space",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, " 7 19 ", " 7  19 "); });
     },
     false},
    {"a path spelt two ways",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, "/Face.ttf", "/%46ace.ttf"); });
     },
     false},
    {"a broken escape",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, "/Face.ttf", "/Face%4"); });
     },
     false},
    {"a watch after a font",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [&](std::string& s) { s += "watch " + f.Config().string() + " absent\n"; });
     },
     false},
    {"the same font twice",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { s += s.substr(s.find("\nfont ") + 1); });
     },
     false},
    {"a line's coverage cut short",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, "0080FF07\n", "0080FF\n"); });
     },
     false},
    {"a line's coverage in lower case",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, "0080FF07\n", "0080ff07\n"); });
     },
     false},
    {"a line's coverage of one side",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, " 11 2 2 0080FF07\n", " 11 0 2 -\n"); });
     },
     false},
    {"a line in a font the file lacks",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) { Replace(s, "\nrun Tahoma 16 ", "\nrun Tahoma 17 "); });
     },
     false},
    {"a line before its font",
     [](MatchCacheFiles& f) {
         EditAndResum(f.File(), [](std::string& s) {
             const std::size_t nFont = s.find("\nfont ") + 1, nRun = s.find("\nrun ") + 1;
             const std::string strFont = s.substr(nFont, nRun - nFont), strRun = s.substr(nRun);
             s = s.substr(0, nFont) + strRun + strFont;
         });
     },
     false},
    {"an unknown line",
     [](MatchCacheFiles& f) { EditAndResum(f.File(), [](std::string& s) { s += "colour blue\n"; }); }, false},
    {"writable by others", [](MatchCacheFiles& f) { fs::permissions(f.File(), fs::perms(0666)); }, false},
    {"owned by someone else", [](MatchCacheFiles& f) { ASSERT_EQ(chown(f.File().c_str(), 65534, 65534), 0); },
     false},
    {"too large to be one",
     [](MatchCacheFiles& f) {
         // Lines that would each pass, but more of them than any real file has.
         std::string strWatches;
         for (int i = 0; i < 25000; ++i)
             strWatches += "watch " + (f.Root() / ("absent-" + std::to_string(i))).string() + " absent\n";
         EditAndResum(f.File(), [&](std::string& s) { Replace(s, "\nfont ", "\n" + strWatches + "font "); });
     },
     false},
    {"a link to a good copy",
     [](MatchCacheFiles& f) {
         fs::rename(f.File(), f.Root() / "copy");
         fs::create_symlink(f.Root() / "copy", f.File());
     },
     false},
    {"a pipe in its place",
     [](MatchCacheFiles& f) {
         fs::remove(f.File());
         ASSERT_EQ(mkfifo(f.File().c_str(), 0600), 0);
     },
     false},
    {"a folder in its place",
     [](MatchCacheFiles& f) {
         fs::remove(f.File());
         fs::create_directory(f.File());
     },
     false},
    {"removed", [](MatchCacheFiles& f) { fs::remove(f.File()); }, false},
};

class MatchCacheStates : public ::testing::TestWithParam<CACHE_STATE> {};

TEST_P(MatchCacheStates, AMatchIsUsedOnlyWhileTheFileAndAllItWatchesAreAsWritten) {
    MatchCacheFiles files;
    ASSERT_TRUE(files.Save());
    GetParam().change(files);
    CFontMatchCache cache(files.File().string());
    const std::optional<FONT_MATCH> match = cache.Find(GetParam().key);
    const std::optional<TEXT_RUN> run = cache.FindRun(TEXT_RUN_KEY{GetParam().key, "5"});
    EXPECT_EQ(match.has_value(), GetParam().bUsed);
    EXPECT_EQ(run.has_value(), GetParam().bUsed);
    if (match && run) {
        EXPECT_EQ(*match, files.Match());
        EXPECT_EQ(*run, MatchCacheFiles::Run());
    }
}

INSTANTIATE_TEST_SUITE_P(FileStates, MatchCacheStates, ::testing::ValuesIn(CACHE_STATES),
                         [](const ::testing::TestParamInfo<CACHE_STATE>& info) {
                             std::string strName;
                             for (const char* p = info.param.pszName; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) strName += *p;
                             return strName;
                         });

TEST(MatchCacheFile, EveryShorterFileIsRefused) {
    MatchCacheFiles files;
    ASSERT_TRUE(files.Save());
    const std::string text = ReadText(files.File());
    for (std::size_t n = 0; n < text.size(); ++n) {
        WriteText(files.File(), text.substr(0, n));
        ASSERT_FALSE(MatchCacheFiles::Find(files.File())) << "cut at byte " << n;
    }
}

TEST(MatchCacheFile, WhatFontconfigReadsFromTheEnvironmentIsPartOfTheFile) {
    const char* const VARIABLES[] = {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FC_LANG", "LANG",
                                     "XDG_CONFIG_HOME"};
    for (const char* pszName : VARIABLES) {
        MatchCacheFiles files;
        ASSERT_TRUE(files.Save());
        {
            CScopedVariable changed(pszName, "/somewhere else");
            EXPECT_FALSE(MatchCacheFiles::Find(files.File())) << pszName;
        }
        EXPECT_TRUE(MatchCacheFiles::Find(files.File())) << pszName << " put back";
    }
}

TEST(MatchCacheFile, AKeptMatchWhoseFontFileChangedIsNotWrittenAgain) {
    MatchCacheFiles files;
    ASSERT_TRUE(files.Save());
    WriteText(files.Font(), "another font in its place\n");
    const FONT_MATCH_KEY aboutKey{"System", 8, FW_NORMAL, 96};
    const FONT_MATCH aboutMatch{files.Font().string(), 1, FONT_METRICS{6, 13}, 13};
    ASSERT_TRUE(CFontMatchCache(files.File().string())
                    .Save(FONT_MATCHES{{aboutKey, aboutMatch}}, TEXT_RUNS{}, files.Watched()));
    EXPECT_FALSE(MatchCacheFiles::Find(files.File())) << "the old font's measures are gone";
    EXPECT_EQ(MatchCacheFiles::Find(files.File(), aboutKey), aboutMatch);
}

TEST(MatchCacheFile, IsOwnerOnlyInFoldersMadeOwnerOnlyAndKeepsOtherMatchesOfAUsableFile) {
    MatchCacheFiles files;
    ASSERT_TRUE(files.Save());
    EXPECT_EQ(fs::status(files.File()).permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(files.File().parent_path()).permissions(), fs::perms(0700));
    EXPECT_EQ(fs::status(files.File().parent_path().parent_path()).permissions(), fs::perms(0700));

    const FONT_MATCH_KEY aboutKey{"System", 8, FW_NORMAL, 96};
    const FONT_MATCH aboutMatch{files.Font().string(), 1, FONT_METRICS{6, 13}, 13};
    ASSERT_TRUE(CFontMatchCache(files.File().string())
                    .Save(FONT_MATCHES{{aboutKey, aboutMatch}}, TEXT_RUNS{}, files.Watched()));
    EXPECT_EQ(MatchCacheFiles::Find(files.File(), aboutKey), aboutMatch);
    EXPECT_EQ(MatchCacheFiles::Find(files.File()), files.Match());
    // The lines are the last writer's: those of its first frame.
    EXPECT_FALSE(CFontMatchCache(files.File().string()).FindRun(MatchCacheFiles::RunKey()));
    // Nothing is left beside the file: each write went to a temporary file renamed over it.
    EXPECT_EQ(std::distance(fs::directory_iterator(files.File().parent_path()), fs::directory_iterator()), 1);
}

TEST(MatchCacheFile, AFolderThatCannotBeMadeIsNoError) {
    MatchCacheFiles files;
    WriteText(files.Root() / "cache", "a file where the folder would be");
    EXPECT_FALSE(files.Save());
    EXPECT_FALSE(MatchCacheFiles::Find(files.File()));
}

TEST(MatchCacheFile, LivesInTheUsersCacheFolder) {
    struct PLACE {
        const char* pszCache;
        const char* pszHome;
        const char* pszPath;
    };
    // Named after the program: this suite's own.
    const PLACE places[] = {
        {"/var/cache/me", "/home/me", "/var/cache/me/tonquil/platform_surface_tests.fonts"},
        {"/var/cache/me/", "/home/me", "/var/cache/me/tonquil/platform_surface_tests.fonts"},
        {nullptr, "/home/me", "/home/me/.cache/tonquil/platform_surface_tests.fonts"},
        {"", "/home/me", "/home/me/.cache/tonquil/platform_surface_tests.fonts"},
        {"relative/cache", "/home/me", "/home/me/.cache/tonquil/platform_surface_tests.fonts"},
        {nullptr, nullptr, ""},
        {nullptr, "relative/home", ""},
    };
    ASSERT_STREQ(program_invocation_short_name, "platform_surface_tests");
    for (const PLACE& place : places) {
        CScopedVariable cache("XDG_CACHE_HOME", place.pszCache), home("HOME", place.pszHome);
        EXPECT_EQ(CFontMatchCache::UserPath(), place.pszPath)
            << (place.pszCache ? place.pszCache : "(unset)") << ", "
            << (place.pszHome ? place.pszHome : "(unset)");
    }
}

// The font cache over a match cache file in the test's folder, with the machine's fonts.
class FontCacheOverMatchCache : public ::testing::Test {
protected:
    static constexpr int WIDTH = 300;
    static constexpr int HEIGHT = 40;
    static constexpr FONT_SPEC DIALOG_FONT{u"Tahoma", 16};
    static constexpr const char16_t* TEXTS[] = {u"1", u"5", u"*", u"#", u"D", u"147*#ABCD", u"Tonquil, Wave"};

    std::string File() const { return (m_folder.Path() / "tonquil" / "test.fonts").string(); }

    // Every text drawn with the cache's font, one after another, and the font's measures.
    struct DRAWING {
        std::vector<std::uint32_t> pixels;
        FONT_METRICS metrics;
        int nLineHeight;
    };
    static DRAWING Draw(CFontCache& fonts) {
        CSurfacePainter painter(fonts);
        SURFACE_PIXELS surface(WIDTH, HEIGHT * int(std::size(TEXTS)));
        painter.Begin(&surface);
        painter.Fill(RECT{0, 0, surface.nWidth, surface.nHeight}, Colors::White);
        for (std::size_t i = 0; i < std::size(TEXTS); ++i) {
            const RECT rc{0, LONG(i) * HEIGHT, WIDTH, LONG(i + 1) * HEIGHT};
            painter.Text(rc, TEXTS[i], TEXT_ALIGN::CenterOneLine, DIALOG_FONT, Colors::Text);
        }
        return DRAWING{surface.pixels, fonts.GetMetrics(DIALOG_FONT), fonts.GetLineHeight(DIALOG_FONT)};
    }

    static void ExpectSame(const DRAWING& a, const DRAWING& b) {
        EXPECT_TRUE(a.pixels == b.pixels);
        EXPECT_EQ(a.metrics.nAveCharWidth, b.metrics.nAveCharWidth);
        EXPECT_EQ(a.metrics.nHeight, b.metrics.nHeight);
        EXPECT_EQ(a.nLineHeight, b.nLineHeight);
    }

    // The next start draws what fontconfig and FreeType draw; the one after it, from the
    // cache that start wrote, draws it without either. (A cache rewritten for a font that
    // changed holds no lines yet: the next start asks fontconfig for the font to draw them.)
    void ExpectNextStartsRight(const DRAWING& expected) {
        {
            CFontCache next;
            next.UseMatchCache(File());
            ExpectSame(Draw(next), expected);
            next.OnIdle();
        }
        CFontCache after;
        after.UseMatchCache(File());
        ExpectSame(Draw(after), expected);
        EXPECT_EQ(after.FontconfigLookups(), 0);
        EXPECT_EQ(after.FontFilesOpened(), 0);
    }

    // A cache written by a first start, then the coverage of "5" made darker everywhere,
    // the file otherwise intact (its checksum made right again).
    void WriteCacheWithFiveWrong() {
        {
            CFontCache cold;
            cold.UseMatchCache(File());
            Draw(cold);
            cold.OnIdle();
        }
        EditAndResum(File(), [](std::string& s) {
            const std::size_t nRun = s.find("\nrun Tahoma 16 400 96 5 ") + 1;
            for (std::size_t i = s.rfind(' ', s.find('\n', nRun)) + 1; s[i] != '\n'; ++i)
                s[i] = 'F';
        });
    }

    CTempFolder m_folder;
};

TEST_F(FontCacheOverMatchCache, AStartFromTheCacheDrawsWhatFontconfigAndFreeTypeDrawWithoutEither) {
    for (const int nDpi : {96, 144, 192}) {
        SCOPED_TRACE(nDpi);
        fs::remove_all(m_folder.Path() / "tonquil");
        CFontCache plain, cold, warm;
        for (CFontCache* pFonts : {&plain, &cold, &warm})
            pFonts->SetScale(DISPLAY_SCALE::ForDpi(nDpi));
        cold.UseMatchCache(File());
        warm.UseMatchCache(File());

        const DRAWING expected = Draw(plain);
        ASSERT_GT(expected.metrics.nAveCharWidth, 0);
        ExpectSame(Draw(cold), expected);
        EXPECT_EQ(cold.FontconfigLookups(), 1);
        cold.OnIdle(); // writes what fontconfig and FreeType gave
        ASSERT_TRUE(fs::exists(File()));

        ExpectSame(Draw(warm), expected);
        EXPECT_EQ(warm.FontconfigLookups(), 0);
        EXPECT_EQ(warm.FontFilesOpened(), 0);
    }
}

TEST_F(FontCacheOverMatchCache, TheCheckWhenIdleLeavesACurrentCacheAsItIsAndNewTextIsDrawnAsItComes) {
    {
        CFontCache cold;
        cold.UseMatchCache(File());
        Draw(cold);
        cold.OnIdle();
    }
    const std::string strBefore = WatchState(File());
    CFontCache plain, warm;
    warm.UseMatchCache(File());
    Draw(warm);
    // A line only measured (as a layout measures words) is not one to keep.
    EXPECT_EQ(warm.TextWidth(DIALOG_FONT, u"measured"), plain.TextWidth(DIALOG_FONT, u"measured"));
    warm.OnIdle();
    warm.OnIdle();
    EXPECT_EQ(warm.FontconfigLookups(), 1); // the one check
    EXPECT_EQ(WatchState(File()), strBefore);
    const std::u16string_view later = u"0800 123 456";
    EXPECT_EQ(warm.TextWidth(DIALOG_FONT, later), plain.TextWidth(DIALOG_FONT, later));
    EXPECT_EQ(warm.Render(DIALOG_FONT, later).alpha, plain.Render(DIALOG_FONT, later).alpha);
    warm.OnIdle();
    EXPECT_EQ(WatchState(File()), strBefore); // only the first frame's lines are kept
}

TEST_F(FontCacheOverMatchCache, TheCheckRewritesACacheFontconfigContradictsAndKeepsTheLayoutInUse) {
    // A cache that is current by every time it watches, but whose measures are wrong, as
    // if the measuring had changed since it was written.
    const std::optional<FONT_FILE> file = MatchFontFile("Tahoma", FW_NORMAL);
    ASSERT_TRUE(file);
    const FONT_MATCH wrong{file->strFile, file->nIndex, FONT_METRICS{3, 50}, 40};
    ASSERT_TRUE(
        CFontMatchCache(File()).Save(FONT_MATCHES{{DIALOG_KEY, wrong}}, TEXT_RUNS{}, FontconfigInputs()));

    CFontCache fooled;
    fooled.UseMatchCache(File());
    EXPECT_EQ(fooled.GetMetrics(DIALOG_FONT).nHeight, 50);
    fooled.OnIdle();
    EXPECT_EQ(fooled.GetMetrics(DIALOG_FONT).nHeight, 50); // the window keeps its layout

    CFontCache plain;
    ExpectNextStartsRight(Draw(plain));
}

TEST_F(FontCacheOverMatchCache, ALineTheCacheHoldsWrongIsDrawnRightOnceCheckedAndRewritten) {
    WriteCacheWithFiveWrong();
    CFontCache plain, fooled;
    fooled.UseMatchCache(File());
    const DRAWING expected = Draw(plain);
    EXPECT_FALSE(Draw(fooled).pixels == expected.pixels);
    fooled.OnIdle();
    EXPECT_EQ(fooled.Render(DIALOG_FONT, u"5").alpha, plain.Render(DIALOG_FONT, u"5").alpha);

    CFontCache next;
    next.UseMatchCache(File());
    ExpectSame(Draw(next), expected);
    EXPECT_EQ(next.FontFilesOpened(), 0);
}

// The window's fonts check apart: the process that drew from the cache loads no font
// library until it draws text the cache does not hold, which it draws right; the check's
// process still rewrites what the cache held wrong.
TEST_F(FontCacheOverMatchCache, ACheckMadeApartLoadsNothingHereAndStillRewritesAWrongLine) {
    WriteCacheWithFiveWrong();
    CFontCache plain, apart;
    apart.UseMatchCache(File());
    apart.CheckApart();
    const DRAWING expected = Draw(plain);
    Draw(apart);
    apart.OnIdle();
    apart.WaitForCheckApart();
    apart.OnIdle();
    EXPECT_EQ(apart.FontconfigLookups(), 0);
    EXPECT_EQ(apart.FontFilesOpened(), 0);
    const std::u16string_view later = u"159D#";
    EXPECT_EQ(apart.Render(DIALOG_FONT, later).alpha, plain.Render(DIALOG_FONT, later).alpha);
    EXPECT_EQ(apart.TextWidth(DIALOG_FONT, later), plain.TextWidth(DIALOG_FONT, later));

    CFontCache next;
    next.UseMatchCache(File());
    ExpectSame(Draw(next), expected);
    EXPECT_EQ(next.FontFilesOpened(), 0);
}

// Only a file made to pass every check (this format, its checksum, its owner) can name
// one: the start draws its text in fontconfig's font, in the measures given out first,
// and the next start is right.
TEST_F(FontCacheOverMatchCache, ACacheNamingAFileThatIsNoFontFallsBackToFontconfig) {
    const fs::path notAFont = m_folder.Path() / "not-a-font.ttf";
    WriteText(notAFont, "garbage");
    const FONT_MATCH bogus{notAFont.string(), 0, FONT_METRICS{3, 50}, 40};
    ASSERT_TRUE(
        CFontMatchCache(File()).Save(FONT_MATCHES{{DIALOG_KEY, bogus}}, TEXT_RUNS{}, FontconfigInputs()));

    CFontCache plain, fonts;
    fonts.UseMatchCache(File());
    const DRAWING expected = Draw(plain), drawn = Draw(fonts);
    EXPECT_NE(std::count(drawn.pixels.begin(), drawn.pixels.end(), expected.pixels[0]), drawn.pixels.size());
    EXPECT_EQ(fonts.FontconfigLookups(), 1);
    fonts.OnIdle();
    ExpectNextStartsRight(expected);
}

TEST_F(FontCacheOverMatchCache, WhatFontconfigReadsIsWatched) {
    // fontconfig pointed at a configuration of the test's own, holding only the machine's
    // match for the face and a cache folder in here: its files, font and cache folders
    // must be among the watched paths, and changing one makes the cache stale.
    const std::optional<FONT_FILE> machineFont = MatchFontFile("Tahoma", FW_NORMAL);
    ASSERT_TRUE(machineFont);
    const fs::path fonts = m_folder.Path() / "fonts", config = m_folder.Path() / "config" / "fonts.conf",
                   fontconfigCache = m_folder.Path() / "fccache";
    fs::create_directories(fonts);
    fs::create_directories(config.parent_path());
    fs::create_symlink(machineFont->strFile, fonts / fs::path(machineFont->strFile).filename());
    WriteText(config, "<?xml version=\"1.0\"?>\n<fontconfig><dir>" + fonts.string() + "</dir><cachedir>" +
                          fontconfigCache.string() + "</cachedir></fontconfig>\n");
    struct CMachineConfiguration {
        ~CMachineConfiguration() { FcInitReinitialize(); } // once the variable is put back
    } machine;
    CScopedVariable fontconfigFile("FONTCONFIG_FILE", config.c_str());
    ASSERT_TRUE(FcInitReinitialize());
    const std::vector<WATCHED_PATH> inputs = FontconfigInputs();
    for (const fs::path& path : {config, config.parent_path(), fonts, fontconfigCache})
        EXPECT_TRUE(std::any_of(inputs.begin(), inputs.end(), [&](const WATCHED_PATH& w) {
            return w.strPath == path;
        })) << path;

    CFontCache cold;
    cold.UseMatchCache(File());
    Draw(cold);
    cold.OnIdle();
    ASSERT_TRUE(CFontMatchCache(File()).Find(DIALOG_KEY));
    SetTime(fonts, 1600000000);
    EXPECT_FALSE(CFontMatchCache(File()).Find(DIALOG_KEY));
}

// Cache files made to pass every check of their own (the checksum fits), naming what no
// font cache may make the program open, or lying in a folder that is not the user's
// alone. Each start draws what fontconfig and FreeType draw, opens nothing the file
// names, and a file the start may write is rewritten right for the next one.
struct CRAFTED_CACHE {
    const char* pszName;
    // Done to a cache a start has just written; returns what must never be opened (or
    // nothing, when the cache file itself is what must not be used).
    std::function<fs::path(const fs::path& root, const fs::path& file)> craft;
    bool bRewritten; // whether the start rewrites the file, or leaves it alone
};

// The font lines of the file name planted instead of fontconfig's file, in planted's
// own state, with the checksum made to fit.
fs::path PlantFont(const fs::path& file, const fs::path& planted) {
    const std::optional<FONT_FILE> font = MatchFontFile("Tahoma", FW_NORMAL);
    EXPECT_TRUE(font);
    if (!font) return planted;
    EditAndResum(file, [&](std::string& s) {
        ReplaceAll(s, " " + font->strFile + " ", " " + planted.string() + " ");
        ReplaceAll(s, " " + WatchState(font->strFile) + "\n", " " + WatchState(planted.string()) + "\n");
    });
    return planted;
}

const CRAFTED_CACHE CRAFTED_CACHES[] = {
    {"a pipe named as the font",
     [](const fs::path& root, const fs::path& file) {
         EXPECT_EQ(mkfifo((root / "font.ttf").c_str(), 0600), 0);
         return PlantFont(file, root / "font.ttf");
     },
     true},
    {"a device named as the font",
     [](const fs::path& root, const fs::path& file) {
         EXPECT_EQ(mknod((root / "font.ttf").c_str(), S_IFCHR | 0600, makedev(1, 5)), 0); // as /dev/zero
         return PlantFont(file, root / "font.ttf");
     },
     true},
    {"a font file fontconfig does not list",
     [](const fs::path& root, const fs::path& file) {
         // A real font, so only the list can tell it from fontconfig's.
         fs::copy_file(MatchFontFile("Tahoma", FW_NORMAL).value_or(FONT_FILE{}).strFile, root / "font.ttf");
         return PlantFont(file, root / "font.ttf");
     },
     true},
    {"a file that is no font and not listed",
     [](const fs::path& root, const fs::path& file) {
         WriteText(root / "secret", "not for the program's eyes\n");
         return PlantFont(file, root / "secret");
     },
     true},
    {"a folder owned by another user, writable by all",
     [](const fs::path&, const fs::path& file) {
         EXPECT_EQ(chown(file.parent_path().c_str(), 65534, 65534), 0);
         fs::permissions(file.parent_path(), fs::perms(0777));
         return fs::path();
     },
     false},
    {"a folder of ours writable by others",
     [](const fs::path&, const fs::path& file) {
         fs::permissions(file.parent_path(), fs::perms(0777));
         return fs::path();
     },
     false},
    {"a link to a folder holding a good cache",
     [](const fs::path& root, const fs::path& file) {
         fs::rename(file.parent_path(), root / "elsewhere");
         fs::create_directory_symlink(root / "elsewhere", file.parent_path());
         return fs::path();
     },
     false},
};

class CraftedCaches : public FontCacheOverMatchCache, public ::testing::WithParamInterface<CRAFTED_CACHE> {
protected:
    // A start that opens a pipe waiting for a writer would never end: the alarm ends
    // the suite at once instead, saying why.
    static void OnAlarm(int) {
        static const char MESSAGE[] = "a start from a crafted font cache hung\n";
        (void)!write(STDERR_FILENO, MESSAGE, sizeof MESSAGE - 1);
        _exit(1);
    }
    void SetUp() override {
        std::signal(SIGALRM, OnAlarm);
        alarm(60);
    }
    void TearDown() override {
        alarm(0);
        std::signal(SIGALRM, SIG_DFL);
    }
};

TEST_P(CraftedCaches, StartNormallyOpenNothingTheFileNamesAndAreRewrittenWhereTheyMayBe) {
    CFontCache plain;
    const DRAWING expected = Draw(plain);
    {
        CFontCache cold;
        cold.UseMatchCache(File());
        Draw(cold);
        cold.OnIdle();
    }
    const fs::path planted = GetParam().craft(m_folder.Path(), File());
    const fs::path watched = planted.empty() ? fs::path(File()) : planted;
    const std::string strBefore = ReadText(File());
    const int notify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(notify, 0);
    ASSERT_GE(inotify_add_watch(notify, watched.c_str(), IN_OPEN | IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF), 0);

    CFontCache start;
    start.UseMatchCache(File());
    ExpectSame(Draw(start), expected);
    start.OnIdle();
    ExpectSame(Draw(start), expected);
    if (!planted.empty()) {
        EXPECT_EQ(start.FontFilesOpened(), 1) << "fontconfig's file, to check the cache";
    }

    if (GetParam().bRewritten) {
        EXPECT_NE(ReadText(File()), strBefore);
        ExpectNextStartsRight(expected);
    } else {
        EXPECT_EQ(start.FontconfigLookups(), 1) << "the file is not used";
    }
    // The planted file was never opened; a cache in a folder not ours alone was neither
    // read nor written (a rewritten file is a new one, renamed over the watched one).
    char events[4096];
    EXPECT_LT(read(notify, events, sizeof events), 0) << "opened or changed: " << watched;
    close(notify);
    if (!GetParam().bRewritten) {
        EXPECT_EQ(ReadText(File()), strBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Crafted, CraftedCaches, ::testing::ValuesIn(CRAFTED_CACHES),
                         [](const ::testing::TestParamInfo<CRAFTED_CACHE>& info) {
                             std::string strName;
                             for (const char* p = info.param.pszName; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) strName += *p;
                             return strName;
                         });

} // namespace
