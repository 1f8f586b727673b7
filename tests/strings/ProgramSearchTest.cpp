// Finding the desktop's opener on PATH: what is found is an executable regular file in
// an absolute folder (the viewer's own tests run it with empty and relative entries).
#include "platform/process/ProgramSearch.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

namespace fs = std::filesystem;

// Builds a folder tree in which every opener but one must be passed over, then runs the search
// with the working directory inside that tree, so that relative and empty entries would find a
// real executable if they were followed.
TEST(ProgramSearchTest, ExecutableFilesInAbsoluteFoldersAreFound) {
    CTempFolder temp;
    const fs::path root = temp.Path();
    // dir/opener is a folder named like the program; folders normally carry execute permission, so
    // a permission check alone would accept it.
    for (const char* pszFolder : {"cwd", "cwd/bin", "bin", "noexec", "dir/opener"})
        fs::create_directories(root / pszFolder);
    for (const char* pszFile : {"cwd/opener", "cwd/bin/opener", "bin/opener", "noexec/opener"})
        std::ofstream(root / pszFile) << "#!/bin/sh\n";
    for (const char* pszFile : {"cwd/opener", "cwd/bin/opener", "bin/opener"})
        fs::permissions(root / pszFile, fs::perms::owner_all);
    fs::permissions(root / "noexec/opener", fs::perms::owner_read | fs::perms::owner_write);

    const std::string strBin = (root / "bin").string();
    const std::string strFound = strBin + "/opener";
    struct SEARCH_CASE {
        std::string strPath;
        std::string strExpected;
    };
    // In the third row, ./bin and the empty entry lead to executable openers under cwd, yet the
    // answer must be the one in bin.
    const SEARCH_CASE cases[] = {
        {strBin, strFound},
        {strBin + "/", strFound},
        {"./bin::" + strBin, strFound},
        {(root / "noexec").string() + ":" + (root / "dir").string() + ":" + strBin, strFound},
        {(root / "noexec").string(), ""},
        {(root / "dir").string(), ""},
        {(root / "missing").string(), ""},
    };
    // The working directory belongs to the whole process, so it is put back before temp is
    // removed.
    const fs::path oldCwd = fs::current_path();
    fs::current_path(root / "cwd");
    for (const SEARCH_CASE& c : cases)
        EXPECT_EQ(FindProgramOnPath("opener", c.strPath.c_str()), c.strExpected) << "PATH=" << c.strPath;
    // A name with a path is never searched for.
    EXPECT_EQ(FindProgramOnPath("bin/opener", root.c_str()), "");
    // Joined to the folder, an empty name would give the folder itself.
    EXPECT_EQ(FindProgramOnPath("", strBin.c_str()), "");
    fs::current_path(oldCwd);
}

TEST(ProgramSearchTest, WithoutPathTheSystemDefaultIsSearched) {
    const std::string strFound = FindProgramOnPath("sh", nullptr);
    EXPECT_TRUE(strFound == "/bin/sh" || strFound == "/usr/bin/sh") << strFound;
}

} // namespace
