// The process entry. It installs the program's drivers, then builds the four start
// arguments the program's WinMain takes: the module's instance handle, no previous
// instance, the command line (the arguments after the program name, joined by spaces,
// as UTF-16) and SW_SHOW.
#include "platform/entry/ProductionDrivers.h"
#include "platform/framework/WinApp.h"

#include <string>
#include <string_view>

namespace {

// The module's instance handle names this object; nothing reads through it.
char g_moduleInstance = 0;

// UTF-8 to UTF-16; a malformed byte becomes U+FFFD.
void AppendUtf16(std::u16string& out, std::string_view in) {
    for (std::size_t i = 0; i < in.size();) {
        const unsigned char lead = static_cast<unsigned char>(in[i]);
        const int nTrail = lead < 0x80           ? 0
                           : (lead >> 5) == 0x6  ? 1
                           : (lead >> 4) == 0xE  ? 2
                           : (lead >> 3) == 0x1E ? 3
                                                 : -1;
        char32_t cp = nTrail == 0   ? lead
                      : nTrail == 1 ? (lead & 0x1F)
                      : nTrail == 2 ? (lead & 0x0F)
                                    : (lead & 0x07);
        bool bValid = nTrail >= 0 && i + std::size_t(nTrail) < in.size();
        for (int k = 1; bValid && k <= nTrail; ++k) {
            const unsigned char trail = static_cast<unsigned char>(in[i + std::size_t(k)]);
            bValid = (trail & 0xC0) == 0x80;
            cp = (cp << 6) | (trail & 0x3F);
        }
        if (!bValid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        i += std::size_t(nTrail) + 1;
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
            continue;
        }
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

std::u16string CommandLine(int argc, char** argv) {
    std::u16string strLine;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) strLine.push_back(u' ');
        AppendUtf16(strLine, argv[i]);
    }
    return strLine;
}

} // namespace

int main(int argc, char** argv) {
    InstallProductionDrivers();
    std::u16string strCmdLine = CommandLine(argc, argv);
    return WinMain(reinterpret_cast<HINSTANCE>(&g_moduleInstance), nullptr, strCmdLine.data(), SW_SHOW);
}
