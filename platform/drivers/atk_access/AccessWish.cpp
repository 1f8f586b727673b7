/*
 * Consults the variables in order of precedence, and the first that decides ends the search.
 */
#include "platform/drivers/atk_access/AccessWish.h"

#include <cstring>
#include <string_view>

namespace {

// Unset, empty and "0" count as off; any other value, even "false", counts as set.
bool IsSet(const char* pszValue) { return pszValue && *pszValue && std::strcmp(pszValue, "0") != 0; }

} // namespace

ACCESS_WISH AccessWishFromEnvironment(const std::function<const char*(const char*)>& getEnvironment) {
    if (IsSet(getEnvironment("NO_AT_BRIDGE"))) return ACCESS_WISH::Off;
    // An empty value falls through to GTK_A11Y, while "0" settles on Off here.
    if (const char* pszOwn = getEnvironment("TONQUIL_ACCESSIBILITY"); pszOwn && *pszOwn)
        return IsSet(pszOwn) ? ACCESS_WISH::On : ACCESS_WISH::Off;
    if (const char* pszGtk = getEnvironment("GTK_A11Y")) {
        const std::string_view gtk(pszGtk);
        if (gtk == "none") return ACCESS_WISH::Off;
        if (gtk == "atspi") return ACCESS_WISH::On;
    }
    return ACCESS_WISH::AskDesktop;
}
