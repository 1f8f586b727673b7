// The steady clock's row in the program's table of clocks (platform/entry).
#pragma once

bool InstallSteadyClock();
