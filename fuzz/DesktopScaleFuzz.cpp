// The desktop's density as the X server and the environment give it: any resource
// database text and any GDK_SCALE value give a density within bounds, or none. Input:
// GDK_SCALE's text as a part, then the resource database.
#include "fuzz/FuzzInput.h"
#include "platform/drivers/sdl_display/DesktopScale.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    CFuzzInput input(pData, nSize);
    const std::span<const BYTE> scale = input.Part(), resources = input.Rest();
    const std::string strScale(scale.begin(), scale.end()), strResources(resources.begin(), resources.end());
    (void)ParseXftDpi(strResources);
    (void)ParseGdkScale(strScale.c_str());
    (void)X11DesktopScale(strResources.c_str(), strScale.c_str());
    return 0;
}
