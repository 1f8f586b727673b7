// The SDL window driver keeps the rules every display driver keeps
// (tests/support/DisplayDriverContract.h), on the X server it is run under.
#include "platform/drivers/sdl_display/SdlDisplay.h"
#include "platform/drivers/steady_clock/SteadyClock.h"
#include "tests/support/DisplayDriverContract.h"

#include <gtest/gtest.h>

TEST(SdlDisplayContract, KeepsTheRulesOfEveryDisplayDriver) {
    CSteadyClock clock;
    CScopedClock clockScope(clock);
    CSdlDisplay display;
    ASSERT_TRUE(display.OpenVideo()) << "run it under an X server";
    CScopedDisplayDriver displayScope(display);
    DisplayContract::ExpectDisplayContract(display);
}
