// The headless test driver keeps the rules every display driver keeps
// (tests/support/DisplayDriverContract.h); the terminal's and the window's are checked
// against the same rules in their own suites.
#include "platform/drivers/headless/HeadlessDisplay.h"
#include "platform/drivers/virtual_clock/VirtualClock.h"
#include "tests/support/DisplayDriverContract.h"

#include <gtest/gtest.h>

TEST(HeadlessDisplayContract, KeepsTheRulesOfEveryDisplayDriver) {
    CVirtualClock clock;
    CScopedClock clockScope(clock);
    CHeadlessDisplay display;
    CScopedDisplayDriver displayScope(display.Driver());
    DisplayContract::ExpectDisplayContract(display.Driver());
}
