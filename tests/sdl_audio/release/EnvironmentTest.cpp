// The environment stays the person's: after the SDL driver has played through a real
// sound server, the program's environment is what it was, and a helper program started
// then (here one that prints its environment) sees no setting of the driver's, such as
// the server buffer PULSE_LATENCY_MSEC. And whatever that setting holds, the driver
// reads nothing from it: no value delays or silences a tone on the driver's account.
#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "platform/drivers/spawn_process/SpawnProcessDriver.h"
#include "tests/sdl_audio/release/RealServer.h"
#include "tests/support/SinkCapture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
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

// PULSE_LATENCY_MSEC as a person may have set it, and whether the tone must be heard.
// The sound system's client library ignores what it cannot read as a whole number of
// milliseconds, and takes any other value as the server buffer of every stream.
struct LATENCY_CASE {
    const char* pszValue;
    bool bSounds;
};

constexpr LATENCY_CASE LATENCY_CASES[] = {
    {nullptr, true},
    {"abc", true},
    {"-20", true},
    {"9223372036854775807", true}, // past every integer type
    {"20", true},
    // Last, as it sounds late: the library asks the server for 100 s of buffer (in every
    // program). The driver adds no lead-in of that length: the tone is still done in time.
    {"100000", false},
};

// A short tone through a driver of its own, made after the setting is, so that no thread
// of the driver's reads the environment while it changes. True once it is done.
bool PlayThroughFreshDriver(std::vector<short>& tone) {
    CSdlWaveOut driver;
    std::atomic<int> nDone{0};
    HWAVEOUT hwo = nullptr;
    if (driver.GetNumDevs() < 1) return false;
    if (driver.Open(&hwo, 0, &FORMAT, reinterpret_cast<DWORD_PTR>(&CountDone),
                    reinterpret_cast<DWORD_PTR>(&nDone), CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return false;
    WAVEHDR hdr = Header(tone);
    driver.PrepareHeader(hwo, &hdr, sizeof hdr);
    driver.Write(hwo, &hdr, sizeof hdr);
    const bool bDone = WaitFor([&] { return nDone.load() == 1; }, std::chrono::seconds(2));
    // Done means handed to the server, which still holds its last buffer: closing at once
    // would cut that off.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    driver.Reset(hwo);
    driver.UnprepareHeader(hwo, &hdr, sizeof hdr);
    driver.Close(hwo);
    return bDone;
}
} // namespace

TEST(EnvironmentTest, NoServerBufferSettingDelaysOrSilencesATone) {
    ASSERT_NE(std::getenv("TONQUIL_SINK_MONITOR"), nullptr) << "run me under scripts/with-sound-server";
    CTempFolder temp;
    CCapture capture;
    const std::string strRaw = (temp.Path() / "capture.raw").string();
    ASSERT_TRUE(capture.Start(strRaw));
    std::vector<std::vector<short>> tones;
    for (const LATENCY_CASE& c : LATENCY_CASES) {
        SCOPED_TRACE(c.pszValue ? c.pszValue : "(unset)");
        if (c.pszValue)
            setenv("PULSE_LATENCY_MSEC", c.pszValue, 1);
        else
            unsetenv("PULSE_LATENCY_MSEC");
        tones.push_back(Pattern(RATE / 10, 100 * static_cast<int>(tones.size() + 1)));
        EXPECT_TRUE(PlayThroughFreshDriver(tones.back())) << "the tone was not done within 2 s";
    }
    unsetenv("PULSE_LATENCY_MSEC");
    std::this_thread::sleep_for(std::chrono::milliseconds(200)); // the last samples reach the monitor
    capture.Stop();
    const std::vector<short> captured = ReadSamples(strRaw);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        const LATENCY_CASE& c = LATENCY_CASES[i];
        SCOPED_TRACE(c.pszValue ? c.pszValue : "(unset)");
        if (!c.bSounds) continue;
        EXPECT_NE(std::search(captured.begin(), captured.end(), tones[i].begin(), tones[i].end()),
                  captured.end())
            << "the tone did not sound whole";
    }
}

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
