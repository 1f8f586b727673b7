// The terminal start-up benchmark's second baseline: the empty ncurses program
// (EmptyCurses.cpp), which once its line is on the terminal plays a short tone through
// the programs' own sound path, the waveform-audio calls on the driver the programs'
// table installs, as the keypad opens its sound once its first screen is up.
#include "platform/audio/WaveOut.h"
#include "platform/entry/DriverTables.h"

#include <cmath>
#include <curses.h>
#include <vector>

namespace {

constexpr DWORD RATE = 44200;
constexpr double TONE_HZ = 697.0;
constexpr double TONE_SECONDS = 0.1;
constexpr double LEVEL = 8000.0;
constexpr double TWO_PI = 6.283185307179586;

void PlayTone() {
    InstallDriver(AudioDrivers());
    WAVEFORMATEX wfx{};
    wfx.wFormatTag = WAVE_FORMAT_PCM;
    wfx.nChannels = 1;
    wfx.nSamplesPerSec = RATE;
    wfx.nAvgBytesPerSec = RATE * 2;
    wfx.nBlockAlign = 2;
    wfx.wBitsPerSample = 16;
    HWAVEOUT hwo = nullptr;
    if (waveOutGetNumDevs() == 0 || waveOutOpen(&hwo, 0, &wfx, 0, 0, CALLBACK_FUNCTION) != MMSYSERR_NOERROR)
        return;
    // Kept until the program ends: the device plays it meanwhile.
    static std::vector<short> s_samples(static_cast<std::size_t>(RATE * TONE_SECONDS));
    for (std::size_t i = 0; i < s_samples.size(); ++i)
        s_samples[i] = static_cast<short>(LEVEL * std::sin(TWO_PI * TONE_HZ * double(i) / RATE));
    static WAVEHDR s_header{};
    s_header.lpData = reinterpret_cast<char*>(s_samples.data());
    s_header.dwBufferLength = static_cast<DWORD>(s_samples.size() * sizeof(short));
    waveOutPrepareHeader(hwo, &s_header, sizeof s_header);
    waveOutWrite(hwo, &s_header, sizeof s_header);
}

} // namespace

int main() {
    if (!initscr()) return 1;
    cbreak();
    noecho();
    mvaddstr(LINES - 1, 1, "Esc: close");
    refresh();
    PlayTone();
    getch();
    endwin();
    return 0;
}
