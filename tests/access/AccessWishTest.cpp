// Whether the program shows itself to screen readers, by the environment it starts in.
#include "platform/drivers/atk_access/AccessWish.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

struct WISH_CASE {
    std::map<std::string, std::string> environment;
    ACCESS_WISH wish;
};

TEST(AccessWishTest, TheEnvironmentDecidesAndOtherwiseTheDesktopIsAsked) {
    const WISH_CASE cases[] = {
        {{}, ACCESS_WISH::AskDesktop},
        {{{"TONQUIL_ACCESSIBILITY", "1"}}, ACCESS_WISH::On},
        {{{"TONQUIL_ACCESSIBILITY", "0"}}, ACCESS_WISH::Off},
        {{{"TONQUIL_ACCESSIBILITY", ""}}, ACCESS_WISH::AskDesktop},
        {{{"GTK_A11Y", "atspi"}}, ACCESS_WISH::On},
        {{{"GTK_A11Y", "none"}}, ACCESS_WISH::Off},
        {{{"GTK_A11Y", "test"}}, ACCESS_WISH::AskDesktop},
        // NO_AT_BRIDGE wins over every setting that turns the bridge on.
        {{{"NO_AT_BRIDGE", "1"}, {"TONQUIL_ACCESSIBILITY", "1"}, {"GTK_A11Y", "atspi"}}, ACCESS_WISH::Off},
        {{{"NO_AT_BRIDGE", "0"}, {"GTK_A11Y", "atspi"}}, ACCESS_WISH::On},
        // The program's own setting overrides GTK's.
        {{{"TONQUIL_ACCESSIBILITY", "1"}, {"GTK_A11Y", "none"}}, ACCESS_WISH::On},
    };
    for (const WISH_CASE& c : cases) {
        const auto getEnvironment = [&](const char* pszName) -> const char* {
            auto it = c.environment.find(pszName);
            return it == c.environment.end() ? nullptr : it->second.c_str();
        };
        std::string described;
        for (const auto& [name, value] : c.environment)
            described += name + "=" + value + " ";
        EXPECT_EQ(AccessWishFromEnvironment(getEnvironment), c.wish) << described;
    }
}

} // namespace
