// A write ended by a signal, as a person ends it with Ctrl+C, a hang-up or kill (SIGKILL
// too, and the signals whose default is to end the process): the old file is left as it
// was and no temporary file stays behind; the command ends by the signal it was sent.
#include "tests/support/RenderRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {
namespace fs = std::filesystem;

const std::string OLD = "old contents";
constexpr auto START_DEADLINE = std::chrono::seconds(30);
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(1);

// A file in folder that process nPid holds open holds samples: the write is under way. The
// new file is unnamed while it is written, so it is found through the process's
// descriptors, not in the folder.
bool WriteUnderWay(int nPid, const fs::path& folder) {
    std::error_code error;
    const fs::path fds = fs::path("/proc") / std::to_string(nPid) / "fd";
    for (const fs::directory_entry& entry : fs::directory_iterator(fds, error)) {
        const fs::path target = fs::read_symlink(entry.path(), error);
        if (!error && target.string().starts_with(folder.string() + "/") &&
            fs::file_size(entry.path(), error) > 0 && !error)
            return true;
    }
    return false;
}

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}
} // namespace

TEST(RenderSignals, AnEndedWriteLeavesTheOldFileAndNoTemporary) {
    CTempFolder temp;
    // About 4 GB of raw samples: far more than is written before the signal arrives.
    const std::string strKeys(1000, '5');
    for (int nSignal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGKILL, SIGUSR1, SIGALRM}) {
        SCOPED_TRACE(strsignal(nSignal));
        const fs::path folder = temp.Path() / std::to_string(nSignal);
        fs::create_directory(folder);
        const fs::path out = folder / "out.wav";
        WriteBytes(out, OLD);
        const int nPid = StartRender({"--format", "raw", "--rate", "192000", "--tone", "10000", "--gap", "0",
                                      "-o", out.string(), strKeys},
                                     temp.Path() / "stdout");
        ASSERT_GT(nPid, 0);
        const auto deadline = std::chrono::steady_clock::now() + START_DEADLINE;
        while (!WriteUnderWay(nPid, folder) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(POLL_INTERVAL);
        const bool bUnderWay = WriteUnderWay(nPid, folder);
        kill(nPid, nSignal);
        const RENDER_RESULT result = WaitRender(nPid);
        ASSERT_TRUE(bUnderWay) << "the write never started";
        EXPECT_EQ(result.nSignal, nSignal) << "exit status " << result.nStatus;
        EXPECT_EQ(Names(folder), std::vector<std::string>{"out.wav"});
        EXPECT_EQ(ReadBytes(out), OLD);
    }
}
