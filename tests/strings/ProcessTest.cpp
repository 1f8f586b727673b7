// Process start: names that could reach outside the helper folder are refused before
// any driver sees them; a real helper starts from its folder only, gets the command
// line as one untouched argument, and is not waited for nor left for us to reap; the
// recording fake keeps what was asked.
#include "platform/process/Process.h"
#include "platform/drivers/recording_process/RecordingProcessDriver.h"
#include "platform/drivers/spawn_process/SpawnProcessDriver.h"
#include "platform/process/ProcessDriver.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

BOOL Start(const char16_t* pszProgram, const char16_t* pszCommandLine) {
    std::u16string commandLine(pszCommandLine ? pszCommandLine : u"");
    return CreateProcess(pszProgram, pszCommandLine ? commandLine.data() : nullptr, nullptr, nullptr, FALSE,
                         0, nullptr, nullptr, nullptr, nullptr);
}

void WriteExecutable(const fs::path& path, const std::string& strText,
                     fs::perms perms = fs::perms::owner_all) {
    std::ofstream(path) << strText;
    fs::permissions(path, perms);
}

std::string ReadAll(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(ProcessTest, NamesWithAPathAreRefusedBeforeAnyDriver) {
    CRecordingProcessDriver driver;
    CScopedProcessDriver scope(driver);
    const char16_t* const apszRefused[] = {
        nullptr,
        u"",
        u"/bin/sh",
        u"bin/sh",
        u"./tonquil-help",
        u"..",
        u"..tonquil-help",
        u"a..b",
        u"\\Programs\\peghelp.exe",
    };
    for (const char16_t* pszProgram : apszRefused)
        EXPECT_EQ(Start(pszProgram, u"file:Tonquil.htm"), FALSE);
    EXPECT_TRUE(driver.Starts().empty());
}

TEST(ProcessTest, RecordingDriverKeepsWhatWasAskedAndReportsItsResult) {
    CRecordingProcessDriver driver;
    CScopedProcessDriver scope(driver);
    EXPECT_EQ(Start(u"peghelp.exe", u"file:Tonquil.htm"), TRUE);
    driver.SetResult(FALSE);
    EXPECT_EQ(Start(u"peghelp.exe", nullptr), FALSE);
    ASSERT_EQ(driver.Starts().size(), 2u);
    EXPECT_EQ(driver.Starts()[0].strProgram, u"peghelp.exe");
    EXPECT_EQ(driver.Starts()[0].strCommandLine, u"file:Tonquil.htm");
    EXPECT_EQ(driver.Starts()[1].strCommandLine, u"");
}

// A helper folder holding a probe script under several names. The probe writes its
// name and arguments into a FIFO; it blocks there until the test reads, so a start
// that returns before the test reads did not wait for the program.
class CSpawnFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(m_temp.Path().empty());
        fs::create_directory(HelperDir());
        ASSERT_EQ(mkfifo(Fifo().c_str(), 0600), 0);
        const std::string strProbe =
            "#!/bin/sh\nprintf '%s\\n' \"${0##*/}\" \"$#\" \"$@\" > '" + Fifo().string() + "'\n";
        for (const char* pszName : {"tonquil-help", "probe"})
            WriteExecutable(HelperDir() / pszName, strProbe);
        WriteExecutable(HelperDir() / "not-executable", strProbe,
                        fs::perms::owner_read | fs::perms::owner_write);
    }

    fs::path HelperDir() const { return m_temp.Path() / "libexec"; }
    fs::path Fifo() const { return m_temp.Path() / "probe.fifo"; }

    CTempFolder m_temp;
    CSpawnProcessDriver m_driver{HelperDir().string()};
    CScopedProcessDriver m_scope{m_driver};
};

TEST_F(CSpawnFixture, StartsTheHelperWithTheCommandLineAsOneArgumentAndDoesNotWait) {
    struct START_CASE {
        const char16_t* pszProgram;
        const char16_t* pszCommandLine;
        std::string strExpected;
    };
    const START_CASE cases[] = {
        {u"peghelp.exe", u"file:Tonquil.htm", "tonquil-help\n1\nfile:Tonquil.htm\n"},
        {u"PegHelp.EXE", u"file:Tonquil.htm", "tonquil-help\n1\nfile:Tonquil.htm\n"},
        {u"probe.exe", u"two words; $(touch pwned) `id` \"q\" *",
         "probe\n1\ntwo words; $(touch pwned) `id` \"q\" *\n"},
        {u"probe", u"caf\u00e9 \U0001D11E", "probe\n1\ncaf\xc3\xa9 \xf0\x9d\x84\x9e\n"},
        {u"probe", nullptr, "probe\n1\n\n"},
    };
    for (const START_CASE& c : cases) {
        ASSERT_EQ(Start(c.pszProgram, c.pszCommandLine), TRUE);
        // The helper is still blocked on the FIFO, and it is not our child to reap.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
        EXPECT_EQ(ReadAll(Fifo()), c.strExpected);
    }
    EXPECT_FALSE(fs::exists("pwned"));
    EXPECT_FALSE(fs::exists(HelperDir() / "pwned"));
}

TEST_F(CSpawnFixture, ProgramsOutsideTheHelperFolderAreNotFound) {
    // A program in the current directory and one on PATH are both out of reach.
    const fs::path oldCwd = fs::current_path();
    WriteExecutable(m_temp.Path() / "in-cwd", "#!/bin/sh\nexit 0\n");
    fs::current_path(m_temp.Path());
    for (const char16_t* pszProgram : {u"in-cwd", u"sh", u"true", u"absent", u"not-executable"})
        EXPECT_EQ(Start(pszProgram, u"x"), FALSE);
    fs::current_path(oldCwd);

    CSpawnProcessDriver noFolder{(m_temp.Path() / "missing").string()};
    EXPECT_EQ(noFolder.StartProgram(u"probe", u"x"), FALSE);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "failed starts leave no child either";
}

} // namespace
