// The help viewer as a user meets it: the built tonquil-help run from the build tree,
// with and without a desktop session (a stand-in xdg-open on PATH records what it is
// asked to open), with a missing page and with bad arguments; and the page-to-text
// conversion on small pages of its own.
#include "help/HtmlText.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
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

// Runs the built viewer with exactly these arguments and this environment.
RUN_RESULT RunViewer(const CTempFolder& temp, std::vector<std::string> args, std::vector<std::string> env) {
    const fs::path outPath = temp.Path() / "stdout";
    const fs::path errPath = temp.Path() / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string strViewer = TONQUIL_HELP_VIEWER;
    std::vector<char*> argv{strViewer.data()};
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& variable : env)
        envp.push_back(variable.data());
    envp.push_back(nullptr);

    RUN_RESULT result;
    pid_t pid = 0;
    const int nError = posix_spawn(&pid, strViewer.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0) return result;
    int nStatus = 0;
    waitpid(pid, &nStatus, 0);
    result.nExitStatus = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    result.strOut = ReadAll(outPath);
    result.strErr = ReadAll(errPath);
    return result;
}

const std::string PAGE_PATH = (fs::path(TONQUIL_HELP_PAGE_DIR) / "Tonquil.htm").lexically_normal().string();

TEST(HelpViewerTest, WithoutADesktopThePageIsPrintedAsText) {
    CTempFolder temp;
    // No display at all, and a display but no xdg-open to reach it: both print the page.
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{"PATH=/usr/bin:/bin"},
          std::vector<std::string>{"DISPLAY=:99", "PATH=/nonexistent"}}) {
        const RUN_RESULT result = RunViewer(temp, {"file:Tonquil.htm"}, env);
        EXPECT_EQ(result.nExitStatus, 0);
        EXPECT_EQ(result.strErr, "");
        for (const char* pszText :
             {"Tonquil is a sixteen-key", "Slow Replay", "500 ms", "25 ms", "Clear Display", "About",
              "697 Hz", "1633 Hz", "F1", "Escape", "tonquil-render"})
            EXPECT_NE(result.strOut.find(pszText), std::string::npos) << pszText;
        EXPECT_EQ(result.strOut.find('<'), std::string::npos) << "no tags left";
        EXPECT_EQ(result.strOut.find("&nbsp;"), std::string::npos) << "entities decoded";
        EXPECT_NE(result.strOut.find("\n\nThe display\n\n"), std::string::npos) << "paragraphs kept";
    }
}

// A stand-in for the desktop's opener that records its arguments and exits with nStatus.
void WriteOpener(const fs::path& dir, const fs::path& record, int nStatus) {
    fs::create_directories(dir);
    std::ofstream(dir / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << record.string()
                                    << "'\nexit " << nStatus << "\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
}

TEST(HelpViewerTest, WithADesktopThePageGoesToTheDesktopOpener) {
    CTempFolder temp;
    const fs::path record = temp.Path() / "opened";
    WriteOpener(temp.Path() / "bin", record, 0);
    for (const char* pszSession : {"DISPLAY=:99", "WAYLAND_DISPLAY=wayland-0"}) {
        fs::remove(record);
        const RUN_RESULT result =
            RunViewer(temp, {"file:Tonquil.htm"}, {pszSession, "PATH=" + (temp.Path() / "bin").string()});
        EXPECT_EQ(result.nExitStatus, 0) << pszSession;
        EXPECT_EQ(result.strOut, "") << pszSession;
        EXPECT_EQ(fs::path(ReadAll(record).substr(2)).lexically_normal(), fs::path(PAGE_PATH + "\n"))
            << pszSession;
        EXPECT_EQ(ReadAll(record).substr(0, 2), "1\n") << "the path is one argument";
    }
}

TEST(HelpViewerTest, WhenTheDesktopOpenerFailsThePageIsPrinted) {
    CTempFolder temp;
    WriteOpener(temp.Path() / "bin", temp.Path() / "opened", 4);
    const RUN_RESULT result =
        RunViewer(temp, {"file:Tonquil.htm"}, {"DISPLAY=:99", "PATH=" + (temp.Path() / "bin").string()});
    EXPECT_EQ(result.nExitStatus, 0);
    EXPECT_NE(result.strOut.find("Tonquil is a sixteen-key"), std::string::npos);
    EXPECT_NE(result.strErr.find("could not open"), std::string::npos);
}

TEST(HelpViewerTest, BadArgumentsAndMissingPagesAreOneLineErrors) {
    struct ERROR_CASE {
        std::vector<std::string> args;
        int nExitStatus;
    };
    const ERROR_CASE cases[] = {
        {{}, 2},          {{"file:Tonquil.htm", "extra"}, 2}, {{"Tonquil.htm"}, 2},
        {{"file:"}, 2},   {{"file:../help/Tonquil.htm"}, 2},  {{"file:/etc/passwd"}, 2},
        {{"file:.."}, 2}, {{"file:NoSuchPage.htm"}, 1},       {{"file:"}, 2},
    };
    CTempFolder temp;
    for (const ERROR_CASE& c : cases) {
        const std::string strArgs = c.args.empty() ? "(none)" : c.args[0];
        const RUN_RESULT result = RunViewer(temp, c.args, {"PATH=/usr/bin:/bin"});
        EXPECT_EQ(result.nExitStatus, c.nExitStatus) << strArgs;
        EXPECT_EQ(result.strOut, "") << strArgs;
        ASSERT_FALSE(result.strErr.empty()) << strArgs;
        EXPECT_EQ(result.strErr.find('\n'), result.strErr.size() - 1) << strArgs << ": " << result.strErr;
        EXPECT_EQ(result.strErr.rfind("tonquil-help: ", 0), 0u) << strArgs;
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
