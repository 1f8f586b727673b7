// The help viewer as a user meets it: the built tonquil-help, copied with its page into
// an installed layout of the test's own, run with and without a desktop session (a
// stand-in xdg-open records what it is asked to open), with its text on a terminal or
// on a file, with names that are no page of ours; and the page-to-text conversion on
// small pages of its own.
#include "help/HtmlText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <pty.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct RUN_RESULT {
    int nExitStatus{-1};
    std::string strOut;
    std::string strErr;
};

// What the viewer is run with: its arguments, its whole environment, the folder it
// starts in, and whether its stdout is a terminal or a file.
struct RUN_SETUP {
    std::vector<std::string> args;
    std::vector<std::string> env;
    fs::path cwd{};
    bool bTerminal{false};
};

// An installed layout in a temporary folder: the viewer in libexec/tonquil/, the page
// in share/tonquil/help/, so a test may put odd things beside the page.
class CViewerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_temp.Path().empty());
        fs::create_directories(Root() / "libexec/tonquil");
        fs::create_directories(HelpDir());
        fs::copy_file(TONQUIL_HELP_VIEWER, Viewer());
        fs::copy_file(fs::path(TONQUIL_HELP_PAGE_DIR) / "Tonquil.htm", HelpDir() / "Tonquil.htm");
    }

    const fs::path& Root() const { return m_temp.Path(); }
    fs::path Viewer() const { return Root() / "libexec/tonquil/tonquil-help"; }
    fs::path HelpDir() const { return Root() / "share/tonquil/help"; }
    fs::path Page() const { return HelpDir() / "Tonquil.htm"; }

    // A stand-in for the desktop's opener in dir that records its arguments in record
    // and exits with nStatus.
    static void WriteOpener(const fs::path& dir, const fs::path& record, int nStatus) {
        fs::create_directories(dir);
        std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string()
                                        << "'\necho 'not found' >&2\nexit " << nStatus << "\n";
        fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    }

    RUN_RESULT Run(RUN_SETUP setup) const {
        const fs::path outPath = Root() / "stdout";
        const fs::path errPath = Root() / "stderr";
        int fdMaster = -1, fdTerminal = -1;
        if (setup.bTerminal) {
            termios raw{};
            cfmakeraw(&raw);
            if (openpty(&fdMaster, &fdTerminal, nullptr, &raw, nullptr) != 0) return {};
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (setup.bTerminal)
            posix_spawn_file_actions_adddup2(&actions, fdTerminal, 1);
        else
            posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                             0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!setup.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.cwd.c_str());
        std::string strViewer = Viewer().string();
        std::vector<char*> argv{strViewer.data()};
        for (std::string& arg : setup.args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        // A sanitizer build's viewer reports as its test does, and only what it finds.
        for (const char* pszName : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
            if (const char* pszValue = std::getenv(pszName))
                setup.env.push_back(std::string(pszName) + "=" + pszValue + ":print_suppressions=0");
        std::vector<char*> envp;
        for (std::string& variable : setup.env)
            envp.push_back(variable.data());
        envp.push_back(nullptr);

        RUN_RESULT result;
        pid_t pid = 0;
        const int nError = posix_spawn(&pid, strViewer.c_str(), &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (fdTerminal >= 0) close(fdTerminal);
        if (nError == 0 && fdMaster >= 0) result.strOut = ReadTerminal(fdMaster);
        if (fdMaster >= 0) close(fdMaster);
        if (nError != 0) return result;
        int nStatus = 0;
        waitpid(pid, &nStatus, 0);
        result.nExitStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
        if (!setup.bTerminal) result.strOut = ReadAll(outPath);
        result.strErr = ReadAll(errPath);
        return result;
    }

    // Everything written to the terminal until its last writer closes it.
    static std::string ReadTerminal(int fdMaster) {
        std::string strText;
        char buffer[4096];
        for (;;) {
            const ssize_t nRead = read(fdMaster, buffer, sizeof buffer);
            if (nRead < 0 && errno == EINTR) continue;
            if (nRead <= 0) return strText; // EIO once the viewer has closed its side
            strText.append(buffer, static_cast<std::size_t>(nRead));
        }
    }

    CTempFolder m_temp;
};

// A display no X server serves: the viewer's window cannot open there.
const std::string DEAD_DISPLAY = "DISPLAY=:9999";

void ExpectPageText(const std::string& strOut) {
    for (const char* pszText : {"Tonquil is a sixteen-key", "Slow Replay", "500 ms", "25 ms", "Clear Display",
                                "About", "697 Hz", "1633 Hz", "F1", "Escape", "tonquil-render"})
        EXPECT_NE(strOut.find(pszText), std::string::npos) << pszText;
    EXPECT_EQ(strOut.find('<'), std::string::npos) << "no tags left";
    EXPECT_EQ(strOut.find("&nbsp;"), std::string::npos) << "entities decoded";
    EXPECT_NE(strOut.find("\n\nThe display\n\n"), std::string::npos) << "paragraphs kept";
}

TEST_F(CViewerFixture, WithoutADesktopThePageIsPrintedOnATerminalOnly) {
    // No display at all; a display that does not open, with no xdg-open to reach it and
    // with one that fails: on a terminal, the page is printed (a display named but not
    // there is named in one line on stderr); on a file, which no one may be reading, it
    // is an error.
    WriteOpener(Root() / "failing", Root() / "opened", 3);
    struct SESSION_CASE {
        std::vector<std::string> env;
        int nDisplayLines;
    };
    const SESSION_CASE cases[] = {
        {{"PATH=/usr/bin:/bin"}, 0},
        {{DEAD_DISPLAY, "PATH=" + (Root() / "none").string()}, 1},
        {{DEAD_DISPLAY, "PATH=" + (Root() / "failing").string()}, 1},
    };
    for (const SESSION_CASE& c : cases) {
        const RUN_RESULT shown = Run({{"file:Tonquil.htm"}, c.env, {}, true});
        EXPECT_EQ(shown.nExitStatus, 0);
        EXPECT_EQ(std::count(shown.strErr.begin(), shown.strErr.end(), '\n'), c.nDisplayLines)
            << shown.strErr;
        ExpectPageText(shown.strOut);

        const RUN_RESULT unseen = Run({{"file:Tonquil.htm"}, c.env});
        EXPECT_EQ(unseen.nExitStatus, 1);
        EXPECT_EQ(unseen.strOut, "");
        const std::string strLast =
            unseen.strErr.substr(unseen.strErr.rfind('\n', unseen.strErr.size() - 2) + 1);
        EXPECT_EQ(std::count(unseen.strErr.begin(), unseen.strErr.end(), '\n'), c.nDisplayLines + 1);
        EXPECT_EQ(strLast.rfind("tonquil-help: ", 0), 0u) << unseen.strErr;
        EXPECT_NE(strLast.find(Page().string()), std::string::npos) << unseen.strErr;
    }
    // Asked for the text, it prints it wherever stdout goes.
    const RUN_RESULT text = Run({{"--text", "file:Tonquil.htm"}, {DEAD_DISPLAY, "PATH=/usr/bin:/bin"}});
    EXPECT_EQ(text.nExitStatus, 0);
    EXPECT_EQ(text.strErr, "");
    ExpectPageText(text.strOut);
}

TEST_F(CViewerFixture, WithADesktopThePageGoesToTheDesktopOpenerAndItsNoiseNowhere) {
    const fs::path record = Root() / "opened";
    WriteOpener(Root() / "bin", record, 0);
    for (const std::string& strSession : {DEAD_DISPLAY, std::string("WAYLAND_DISPLAY=wayland-0")}) {
        const char* pszSession = strSession.c_str();
        fs::remove(record);
        const RUN_RESULT result =
            Run({{"file:Tonquil.htm"}, {pszSession, "PATH=" + (Root() / "bin").string()}, {}, true});
        EXPECT_EQ(result.nExitStatus, 0) << pszSession;
        EXPECT_EQ(result.strOut, "") << pszSession;
        EXPECT_EQ(result.strErr, "") << "the opener's own stderr is not the viewer's";
        EXPECT_EQ(ReadAll(record), "1\n" + Page().string() + "\n") << "the path is one argument";
    }
}

TEST_F(CViewerFixture, TheOpenerIsFoundInAbsolutePathFoldersOnly) {
    // The current folder holds an opener of its own, and so does a folder below it; an
    // empty or relative PATH entry must reach neither.
    const fs::path cwd = Root() / "cwd";
    WriteOpener(cwd, Root() / "ran-cwd", 0);
    WriteOpener(cwd / "bin", Root() / "ran-cwd", 0);
    WriteOpener(Root() / "bin", Root() / "ran-bin", 0);
    const std::string strBin = (Root() / "bin").string();
    struct PATH_CASE {
        std::string strPath;
        bool bOpenerRuns;
    };
    const PATH_CASE cases[] = {
        {":" + strBin, true}, {strBin + ":", true}, {".:" + strBin, true}, {"bin:" + strBin, true},
        {"", false},          {":", false},         {".", false},          {"bin", false},
    };
    for (const PATH_CASE& c : cases) {
        fs::remove(Root() / "ran-cwd");
        fs::remove(Root() / "ran-bin");
        Run({{"file:Tonquil.htm"}, {DEAD_DISPLAY, "PATH=" + c.strPath}, cwd});
        EXPECT_FALSE(fs::exists(Root() / "ran-cwd")) << "PATH=" << c.strPath;
        EXPECT_EQ(fs::exists(Root() / "ran-bin"), c.bOpenerRuns) << "PATH=" << c.strPath;
    }
}

TEST_F(CViewerFixture, NamesThatAreNoPageOfOursAreOneLineErrors) {
    fs::create_directory(HelpDir() / "sub");
    std::ofstream(Root() / "outside.htm") << "<p>not ours</p>";
    fs::create_symlink(Root() / "outside.htm", HelpDir() / "outside.htm");
    fs::create_symlink(Root() / "gone.htm", HelpDir() / "dangling.htm");
    fs::create_symlink("Tonquil.htm", HelpDir() / "alias.htm");
    ASSERT_EQ(mkfifo((HelpDir() / "fifo.htm").c_str(), 0600), 0);
    struct ERROR_CASE {
        std::vector<std::string> args;
        int nExitStatus;
        const char* pszWhy;
    };
    const ERROR_CASE cases[] = {
        {{}, 2, "expected"},
        {{"file:Tonquil.htm", "extra"}, 2, "expected"},
        {{"--text"}, 2, "expected"},
        {{"Tonquil.htm"}, 2, "expected"},
        {{"file:"}, 2, "not the name of a help page"},
        {{"file:../help/Tonquil.htm"}, 2, "not the name of a help page"},
        {{"file:/etc/passwd"}, 2, "not the name of a help page"},
        {{"file:.."}, 2, "not the name of a help page"},
        {{"file:Tonquil.htm/"}, 2, "not the name of a help page"},
        {{"file:."}, 1, "is a folder"},
        {{"file:sub"}, 1, "is a folder"},
        {{"file:NoSuchPage.htm"}, 1, "no help page"},
        {{"file:dangling.htm"}, 1, "no help page"},
        {{"file:outside.htm"}, 1, "leads out of the help folder"},
        {{"file:fifo.htm"}, 1, "not a regular file"},
    };
    for (const ERROR_CASE& c : cases) {
        const std::string strArgs = c.args.empty() ? "(none)" : c.args[0];
        const RUN_RESULT result = Run({c.args, {"PATH=/usr/bin:/bin"}, {}, true});
        EXPECT_EQ(result.nExitStatus, c.nExitStatus) << strArgs;
        EXPECT_EQ(result.strOut, "") << strArgs;
        ASSERT_FALSE(result.strErr.empty()) << strArgs;
        EXPECT_EQ(result.strErr.find('\n'), result.strErr.size() - 1) << strArgs << ": " << result.strErr;
        EXPECT_EQ(result.strErr.rfind("tonquil-help: ", 0), 0u) << strArgs;
        EXPECT_NE(result.strErr.find(c.pszWhy), std::string::npos) << strArgs << ": " << result.strErr;
    }
    // A link to one of our pages, inside the folder, is that page.
    const RUN_RESULT alias = Run({{"file:alias.htm"}, {"PATH=/usr/bin:/bin"}, {}, true});
    EXPECT_EQ(alias.nExitStatus, 0);
    ExpectPageText(alias.strOut);
}

// Whether text is well-formed UTF-8 with no control character but the line end.
bool IsPrintable(const std::string& strText) {
    for (std::size_t i = 0; i < strText.size();) {
        const unsigned char c = static_cast<unsigned char>(strText[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n') || c == 0x7F) return false;
            ++i;
            continue;
        }
        const std::size_t nLength = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        if (nLength == 0 || i + nLength > strText.size()) return false;
        for (std::size_t j = 1; j < nLength; ++j)
            if ((static_cast<unsigned char>(strText[i + j]) & 0xC0) != 0x80) return false;
        if (c == 0xC2 && static_cast<unsigned char>(strText[i + 1]) < 0xA0) return false; // C1
        i += nLength;
    }
    return true;
}

TEST_F(CViewerFixture, HostilePagesArePrintedWholeAndAsPrintableTextOnly) {
    const std::string strHuge(3 << 20, 'x'); // 3 MiB, under the page size limit
    struct HOSTILE_PAGE {
        const char* pszName;
        std::string strHtml;
        std::string strText; // what --text prints
    };
    const HOSTILE_PAGE pages[] = {
        {"one 3 MB word", "<p>a " + strHuge + " b</p>", "a\n" + strHuge + "\nb\n"},
        {"terminal commands",
         "<p>\x1b]0;title\x07 \x1b[2J\x1b"
         "c \xc2\x9b"
         "31m \x7f\x01</p>",
         "^[]0;title^G ^[[2J^[c <U+009B>31m ^?^A\n"},
        {"the same as entities", "<p>&#27;[31m &#x9b;1m &#7; &#127;</p>", "^[[31m <U+009B>1m ^G ^?\n"},
        {"bytes that are no UTF-8", "<p>\x9b \xff\xfe \xc0\xaf \xed\xa0\x80 \xe2\x82</p>",
         "<9B> <FF><FE> <C0><AF> <ED><A0><80> <E2><82>\n"},
        {"text that is kept", "<p>caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\tend</p>",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80 end\n"},
    };
    for (const HOSTILE_PAGE& page : pages) {
        std::ofstream(HelpDir() / "hostile.htm", std::ios::binary | std::ios::trunc) << page.strHtml;
        const RUN_RESULT result = Run({{"--text", "file:hostile.htm"}, {"PATH=/usr/bin:/bin"}});
        EXPECT_EQ(result.nExitStatus, 0) << page.pszName;
        EXPECT_TRUE(result.strOut == page.strText) << page.pszName << ": " << result.strOut.substr(0, 200)
                                                   << " (" << result.strOut.size() << " bytes)";
        EXPECT_TRUE(IsPrintable(result.strOut)) << page.pszName;
    }
}

TEST(HtmlTextTest, TagsEntitiesAndLayout) {
    struct TEXT_CASE {
        const char* pszHtml;
        const char* pszText;
    };
    const TEXT_CASE cases[] = {
        {"<p>one</p><p>two</p>", "one\n\ntwo\n"},
        {"<html><head><title>T</title><style>p{x:1}</style></head><body><p>x</p></body></html>", "x\n"},
        {"<P CLASS=\"a\">Mixed <B>case</B> tags</P>", "Mixed case tags\n"},
        {"a<!-- <p>hidden</p> -->b", "ab\n"},
        {"<p>  spread\n   over\tlines  </p>", "spread over lines\n"},
        {"line<br>break<br/>again", "line\nbreak\nagain\n"},
        {"&lt;tag&gt; &amp; &quot;q&quot; &#65;&#x42; &ldquo;x&rdquo;",
         "<tag> & \"q\" AB \xe2\x80\x9cx\xe2\x80\x9d\n"},
        {"AT&T &bad; &#xZZ; &#0;", "AT&T &bad; &#xZZ; \xef\xbf\xbd\n"},
        {"<ul><li>first</li><li>second</li></ul><p>after</p>", "  - first\n  - second\n\nafter\n"},
        {"<table><tr><td>1</td><td>2</td></tr><tr><td>3</td><td>4</td></tr></table>",
         "1         2\n3         4\n"},
        {"<p>aaaa bbbb cccc dddd eeee ffff</p>", "aaaa bbbb cccc dddd\neeee ffff\n"},
        {"<ul><li>aaaa bbbb cccc dddd eeee</li></ul>", "  - aaaa bbbb cccc\n    dddd eeee\n"},
        {"<p>unclosed <b", "unclosed\n"},
        {"", ""},
    };
    for (const TEXT_CASE& c : cases)
        EXPECT_EQ(HtmlToText(c.pszHtml, 20), c.pszText) << c.pszHtml;
}

} // namespace
