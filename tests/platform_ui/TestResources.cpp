/*
 * Builds dialog, toolbar, bitmap and icon resources as byte vectors and registers them through a
 * static module. A small little-endian writer appends the fields, builder functions use it to lay
 * out dialog templates and 4-bit images, and the entry table then points into the finished
 * vectors. The entries hold addresses, not copies, so the order of definition matters: these
 * objects are initialised from top to bottom, and a vector must be complete before its entry is
 * made and unchanged afterwards.
 */
#include "tests/platform_ui/TestResources.h"

#include "platform/resource/Resources.h"
#include "platform/window/Window.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

constexpr DWORD TEST_DIALOG_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr DWORD BUTTON_STYLE = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
constexpr WORD ATOM_BUTTON = 0x0080;
constexpr WORD ATOM_STATIC = 0x0082;

class CBytes {
public:
    std::vector<BYTE> m_bytes;

    // Low byte first, whatever the host's byte order: 0x0080 is written as 80 00.
    void Word(WORD w) {
        m_bytes.push_back(BYTE(w));
        m_bytes.push_back(BYTE(w >> 8));
    }
    void Dword(DWORD d) {
        Word(WORD(d));
        Word(WORD(d >> 16));
    }
    void String(std::u16string_view s) {
        for (char16_t ch : s)
            Word(ch);
        Word(0);
    }
    void Align() {
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
    }
};

struct ITEM {
    DWORD dwStyle;
    int nID;
    WORD wAtom;
    std::u16string_view title;
    WORD wIcon{0};
};

// Items and layout are paired by index, not by identifier: layout must have at least as many
// entries as items, in the same order, or a control gets another's rectangle. The layout's own nID
// is not read.
std::vector<BYTE> DialogTemplate(std::u16string_view caption, short cx, short cy, WORD wPoint,
                                 std::u16string_view face, const std::vector<ITEM>& items,
                                 std::span<const TEST_ITEM_LAYOUT> layout) {
    CBytes out;
    out.Dword(TEST_DIALOG_STYLE);
    out.Dword(0);
    out.Word(WORD(items.size()));
    for (short v : {short(0), short(0), cx, cy})
        out.Word(WORD(v));
    out.Word(0); // no menu
    out.Word(0); // the standard class
    out.String(caption);
    // The point size and face belong here only because the style has DS_SETFONT; without that flag
    // a reader would take them for the start of the first item.
    out.Word(wPoint);
    out.String(face);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // An item must start on a 4-byte boundary, which the variable-length strings before it do
        // not ensure. A size of 22 is padded to 24.
        out.Align();
        out.Dword(items[i].dwStyle);
        out.Dword(0);
        for (short v : {layout[i].x, layout[i].y, layout[i].cx, layout[i].cy})
            out.Word(WORD(v));
        out.Word(WORD(items[i].nID));
        // 0xFFFF says that an ordinal follows in place of a string. The class is given this way,
        // and so is an icon's title, which then names the image resource to show.
        out.Word(0xFFFF);
        out.Word(items[i].wAtom);
        if (items[i].wIcon) {
            out.Word(0xFFFF);
            out.Word(items[i].wIcon);
        } else {
            out.String(items[i].title);
        }
        out.Word(0); // no creation data
    }
    return out.m_bytes;
}

const std::vector<BYTE> g_testDialog = DialogTemplate(
    u"Test", 108, 60, 8, u"Tahoma",
    {
        {WS_CHILD | WS_VISIBLE | WS_BORDER | WS_GROUP | SS_LEFTNOWORDWRAP, IDC_TEXT, ATOM_STATIC, u""},
        {BUTTON_STYLE, IDC_ONE, ATOM_BUTTON, u"One"},
        {BUTTON_STYLE, IDC_TWO, ATOM_BUTTON, u"Two"},
        {BUTTON_STYLE, IDC_THREE, ATOM_BUTTON, u"Three"},
        {WS_CHILD | WS_VISIBLE | SS_CENTER, IDC_LINES, ATOM_STATIC, u"Line A\rLine B"},
        {WS_CHILD | WS_VISIBLE | SS_ICON, IDC_PICTURE, ATOM_STATIC, u"", IDI_TEST},
    },
    g_testLayout);

constexpr TEST_ITEM_LAYOUT g_innerLayout[] = {{IDC_ONE, 4, 4, 40, 14}};
const std::vector<BYTE> g_innerDialog = DialogTemplate(
    u"Inner", 60, 30, 8, u"Tahoma", {{BUTTON_STYLE, IDC_ONE, ATOM_BUTTON, u"Inner"}}, g_innerLayout);

// Toolbar: version 1, 16 x 15 images, items A, separator, B.
const std::vector<BYTE> g_testToolbar = [] {
    CBytes out;
    for (WORD w : {WORD(1), WORD(16), WORD(15), WORD(3), WORD(ID_CMD_A), WORD(0), WORD(ID_CMD_B)})
        out.Word(w);
    return out.m_bytes;
}();

// A 4-bit DIB of two 16 x 15 images: the first all red (index 9), the second all blue (12).
void Palette(CBytes& out) {
    static constexpr std::array<std::array<BYTE, 3>, 16> rgb = {{{0, 0, 0},
                                                                 {128, 0, 0},
                                                                 {0, 128, 0},
                                                                 {128, 128, 0},
                                                                 {0, 0, 128},
                                                                 {128, 0, 128},
                                                                 {0, 128, 128},
                                                                 {192, 192, 192},
                                                                 {128, 128, 128},
                                                                 {255, 0, 0},
                                                                 {0, 255, 0},
                                                                 {255, 255, 0},
                                                                 {0, 0, 255},
                                                                 {255, 0, 255},
                                                                 {0, 255, 255},
                                                                 {255, 255, 255}}};
    // The table above is written red, green, blue, but DIB colour entries are stored as blue,
    // green, red and a zero byte.
    for (const auto& c : rgb) {
        out.m_bytes.push_back(c[2]);
        out.m_bytes.push_back(c[1]);
        out.m_bytes.push_back(c[0]);
        out.m_bytes.push_back(0);
    }
}

void InfoHeader(CBytes& out, LONG nWidth, LONG nHeight, DWORD nImageSize) {
    out.Dword(40);
    out.Dword(DWORD(nWidth));
    out.Dword(DWORD(nHeight));
    out.Word(1);
    out.Word(4);
    out.Dword(0);
    out.Dword(nImageSize);
    for (int i = 0; i < 4; ++i)
        out.Dword(0);
}

const std::vector<BYTE> g_testBitmap = [] {
    CBytes out;
    // 32 pixels at 4 bits take 16 bytes, already a multiple of 4, so rows need no padding and the
    // image is 16 * 15 = 240 bytes.
    InfoHeader(out, 32, 15, 16 * 15);
    Palette(out);
    // Each byte holds two pixels, so columns 0 to 7 are the 16 red pixels and 8 to 15 the 16 blue
    // ones. The rows are all alike, so the bottom-up order of a DIB makes no difference.
    for (int row = 0; row < 15; ++row)
        for (int col = 0; col < 16; ++col)
            out.m_bytes.push_back(col < 8 ? 0x99 : 0xCC);
    return out.m_bytes;
}();

// An icon image: nSide x nSide, one colour index, with an empty mask (all opaque).
std::vector<BYTE> IconImage(int nSide, BYTE nIndex) {
    CBytes out;
    // Rows are rounded up to 4 bytes. Side 32 gives 16 colour and 4 mask bytes; side 16 gives 8
    // and 4, the mask's 2 bytes being padded. The header's height covers colour and mask rows
    // together, hence twice the side.
    const int nColourRow = ((nSide * 4 + 31) / 32) * 4, nMaskRow = ((nSide + 31) / 32) * 4;
    InfoHeader(out, nSide, 2 * nSide, DWORD((nColourRow + nMaskRow) * nSide));
    Palette(out);
    // Both halves of a byte get the index, so 10 becomes 0xAA; an index above 15 would spill out
    // of its half.
    for (int row = 0; row < nSide; ++row)
        for (int i = 0; i < nColourRow; ++i)
            out.m_bytes.push_back(BYTE(nIndex << 4 | nIndex));
    out.m_bytes.resize(out.m_bytes.size() + std::size_t(nMaskRow * nSide), 0);
    return out.m_bytes;
}
const std::vector<BYTE> g_icon32 = IconImage(32, 10); // lime
const std::vector<BYTE> g_icon16 = IconImage(16, 13); // fuchsia

// The group names the 32 x 32 image first, as icon 1, then the 16 x 16 as icon 2.
const std::vector<BYTE> g_iconGroup = [] {
    CBytes out;
    out.Word(0);
    out.Word(1);
    out.Word(2);
    struct GROUP_ENTRY {
        int nSide;
        const std::vector<BYTE>* pImage;
        WORD wID;
    };
    // Identifiers 321 and 322 must match the RT_ICON entries below, since the group refers to its
    // images by number alone.
    for (const GROUP_ENTRY& entry : {GROUP_ENTRY{32, &g_icon32, 321}, GROUP_ENTRY{16, &g_icon16, 322}}) {
        const auto [nSide, pImage, wID] = entry;
        out.m_bytes.push_back(BYTE(nSide));
        out.m_bytes.push_back(BYTE(nSide));
        out.m_bytes.push_back(16);
        out.m_bytes.push_back(0);
        out.Word(1);
        out.Word(4);
        out.Dword(DWORD(pImage->size()));
        out.Word(wID);
    }
    return out.m_bytes;
}();

RESOURCE_ENTRY Entry(WORD wType, WORD wID, const std::vector<BYTE>& bytes) {
    return RESOURCE_ENTRY{wType, wID, LANG_ENGLISH_UK, bytes.data(), bytes.size()};
}

const RESOURCE_ENTRY g_entries[] = {
    Entry(RT_DIALOG, IDD_TEST, g_testDialog),
    Entry(RT_DIALOG, IDD_INNER, g_innerDialog),
    Entry(RT_TOOLBAR, IDR_TEST_BAR, g_testToolbar),
    Entry(RT_BITMAP, IDR_TEST_BAR, g_testBitmap),
    Entry(RT_GROUP_ICON, IDI_TEST, g_iconGroup),
    Entry(RT_ICON, 321, g_icon32),
    Entry(RT_ICON, 322, g_icon16),
};

// Built after the vectors above, which live in this translation unit too.
CResourceModule g_testModule(g_entries);

} // namespace
