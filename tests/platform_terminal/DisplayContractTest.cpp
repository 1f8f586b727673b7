// The terminal driver keeps the rules every display driver keeps
// (tests/support/DisplayDriverContract.h), on a pseudo-terminal of 80 x 24 whose output
// is read and dropped.
#include "platform/drivers/terminal/TerminalDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "tests/support/DisplayDriverContract.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <pty.h>
#include <thread>
#include <unistd.h>

TEST(TerminalDisplayContract, KeepsTheRulesOfEveryDisplayDriver) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    int fdMaster = -1, fdSlave = -1;
    winsize size{24, 80, 0, 0};
    ASSERT_EQ(openpty(&fdMaster, &fdSlave, nullptr, nullptr, &size), 0);
    // Reads until the terminal's last descriptor closes, so output never blocks.
    std::thread reader([fdMaster] {
        char buffer[4096];
        while (read(fdMaster, buffer, sizeof buffer) > 0) {}
    });
    {
        CVirtualClock clock;
        CScopedClock clockScope(clock);
        CTerminalDisplay display;
        ASSERT_TRUE(display.Open(fdSlave, fdSlave));
        CScopedDisplayDriver displayScope(display);
        DisplayContract::ExpectDisplayContract(display);
        display.Close();
    }
    close(fdSlave);
    reader.join();
    close(fdMaster);
}
