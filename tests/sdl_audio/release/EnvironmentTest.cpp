// The environment stays the person's: after the SDL driver has played through a real
// sound server, the program's environment is what it was, and a helper program started
// then (here one that prints its environment) sees no setting of the driver's, such as
// the server buffer PULSE_LATENCY_MSEC.
#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "platform/drivers/spawn_process/SpawnProcessDriver.h"
#include "tests/sdl_audio/release/RealServer.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

extern char** environ;

namespace {
using namespace real_server;
namespace fs = std::filesystem;

std::set<std::string> Environment() {
    std::set<std::string> entries;
    for (char** pp = environ; *pp; ++pp)
        entries.insert(*pp);
    return entries;
}

bool HasVariable(const std::set<std::string>& entries, const std::string& strName) {
    for (const std::string& strEntry : entries)
        if (strEntry.rfind(strName + "=", 0) == 0) return true;
    return false;
}
} // namespace

TEST(EnvironmentTest, AfterPlayingTheEnvironmentAndAChildsAreUnchanged) {
    ASSERT_NE(std::getenv("TONQUIL_SINK_MONITOR"), nullptr) << "run me under scripts/with-sound-server";
    const std::set<std::string> before = Environment();
    {
        CSdlWaveOut driver;
        ASSERT_GE(driver.GetNumDevs(), 1u);
        std::atomic<int> nDone{0};
        HWAVEOUT hwo = nullptr;
        ASSERT_EQ(driver.Open(&hwo, 0, &FORMAT, reinterpret_cast<DWORD_PTR>(&CountDone),
                              reinterpret_cast<DWORD_PTR>(&nDone), CALLBACK_FUNCTION),
                  MMSYSERR_NOERROR);
        std::vector<short> tone = Pattern(RATE / 10);
        WAVEHDR hdr = Header(tone);
        ASSERT_EQ(driver.PrepareHeader(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
        ASSERT_EQ(driver.Write(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
        ASSERT_TRUE(WaitFor([&] { return nDone.load() == 1; }, std::chrono::seconds(5)));
        EXPECT_EQ(CountAudioThreads(), 1) << "the tone played through an SDL device";
        EXPECT_EQ(Environment(), before);

        // A helper started while the device is open prints its environment into a FIFO;
        // reading it to the end waits for the helper.
        CTempFolder temp;
        const fs::path helpers = temp.Path() / "libexec";
        const fs::path fifo = temp.Path() / "env.fifo";
        fs::create_directory(helpers);
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        std::ofstream(helpers / "print-env") << "#!/bin/sh\nexec env > \"$1\"\n";
        fs::permissions(helpers / "print-env", fs::perms::owner_all);
        CSpawnProcessDriver spawner(helpers.string());
        std::u16string strFifo(fifo.native().begin(), fifo.native().end());
        ASSERT_EQ(spawner.StartProgram(u"print-env", strFifo.c_str()), TRUE);
        std::ifstream in(fifo);
        std::set<std::string> child;
        for (std::string strLine; std::getline(in, strLine);)
            child.insert(strLine);
        EXPECT_TRUE(HasVariable(child, "TONQUIL_SINK_MONITOR")) << "the child printed its environment";
        EXPECT_FALSE(HasVariable(child, "PULSE_LATENCY_MSEC"));
        for (const std::string& strEntry : child)
            EXPECT_TRUE(before.count(strEntry) || strEntry.rfind("PWD=", 0) == 0)
                << "new in the child: " << strEntry;
        EXPECT_EQ(driver.Reset(hwo), MMSYSERR_NOERROR);
        EXPECT_EQ(driver.UnprepareHeader(hwo, &hdr, sizeof hdr), MMSYSERR_NOERROR);
        EXPECT_EQ(driver.Close(hwo), MMSYSERR_NOERROR);
    }
    EXPECT_EQ(Environment(), before);
}
