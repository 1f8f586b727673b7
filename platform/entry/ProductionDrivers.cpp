// The program's drivers: SDL audio and the machine's steady clock, and either the SDL
// window with the spawning process starter or, in a terminal, the terminal's own.
#include "platform/entry/ProductionDrivers.h"

#include "platform/entry/TerminalChoice.h"

#include "platform/audio/WaveOut.h"
#include "platform/drivers/sdl_audio/SdlWaveOut.h"
#include "platform/drivers/sdl_display/SdlDisplay.h"
#include "platform/drivers/spawn_process/SpawnProcessDriver.h"
#include "platform/drivers/steady_clock/SteadyClock.h"
#include "platform/process/ProcessDriver.h"
#include "platform/window/DisplayDriver.h"

bool InstallProductionDrivers(bool bTerminalAsked) {
    // Function statics: made here, during main, and destroyed after it returns, the
    // order the drivers had when each seam made its own on first use.
    static CSteadyClock s_clock;
    static CSpawnProcessDriver s_process;
    static CSdlWaveOut s_audio;
    static CSdlDisplay s_display;
    SetClock(&s_clock);
    SetWaveOutDriver(&s_audio);
    if (ChooseTerminal(bTerminalAsked, s_display)) return InstallTerminalDrivers();
    SetProcessDriver(&s_process);
    SetDisplayDriver(&s_display);
    return true;
}
