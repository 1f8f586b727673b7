// The program's icon group IDI_APPICON and its two images, 32 x 32 and 16 x 16.
//
// Both show a telephone: an upright blue handset in its cradle on the left, twelve grey
// keys in three columns of four rows on the right, on a grey body with a dark outline,
// two coiled cords hanging below; spaces are transparent. Legend: res/PixelArt.h.
//
// The group is a directory (reserved 0, type 1, count), then one 14-byte entry per
// image: width, height, colour count, reserved, planes, bits per pixel, the image's size
// in bytes and the number of its RT_ICON resource.
#pragma once

#include "res/PixelArt.h"

// clang-format off
constexpr std::string_view ICON_32_PICTURE[] = {
    "                                ",
    "   ##########################   ",
    "  #++++++++++++++++++++++++++#  ",
    " #+xxxxxxxxxx+++++++++++++++++# ",
    " #+xxCCCCCbxx++...#+...#+...#+# ",
    " #+xCBBBBBBbx++.xx#+.xx#+.xx#+# ",
    " #+xCBBBBBBbx++.xx#+.xx#+.xx#+# ",
    " #+xCBBBBBBbx++####+####+####+# ",
    " #+xbbCBBbbbx+++++++++++++++++# ",
    " #+xxxCBBbxxx++...#+...#+...#+# ",
    " #+xxxCBBbxxx++.xx#+.xx#+.xx#+# ",
    " #+xxxCBBbxxx++.xx#+.xx#+.xx#+# ",
    " #+xxxCBBbxxx++####+####+####+# ",
    " #+xxxCBBbxxx+++++++++++++++++# ",
    " #+xxxCBBbxxx++...#+...#+...#+# ",
    " #+xxxCBBbxxx++.xx#+.xx#+.xx#+# ",
    " #+xxxCBBbxxx++.xx#+.xx#+.xx#+# ",
    " #+xCCCBBBBbx++####+####+####+# ",
    " #+xCBBBBBBbx+++++++++++++++++# ",
    " #+xCBBBBBBbx++...#+...#+...#+# ",
    " #+xCBBBBBBbx++.xx#+.xx#+.xx#+# ",
    " #+xxbbbbbbxx++.xx#+.xx#+.xx#+# ",
    " #+xxxxxxxxxx++####+####+####+# ",
    "  #++++++++++++++++++++++++++#  ",
    "   ##########################   ",
    "      #x#              #x#      ",
    "       #x               #x      ",
    "      #x#              #x#      ",
    "      x#               x#       ",
    "      #x#              #x#      ",
    "       #x               #x      ",
    "      #x#              #x#      ",
};

constexpr std::string_view ICON_16_PICTURE[] = {
    "  ############  ",
    " #++++++++++++# ",
    "#CBBb+xx+xx+xx+#",
    "#bBbb++++++++++#",
    "#+Bb++xx+xx+xx+#",
    "#+Bb+++++++++++#",
    "#+Bb++xx+xx+xx+#",
    "#+Bb+++++++++++#",
    "#CBBb+xx+xx+xx+#",
    "#bbbb++++++++++#",
    " #++++++++++++# ",
    "  ############  ",
    "   #x      #x   ",
    "   x#      x#   ",
    "   #x      #x   ",
    "   x#      x#   ",
};
// clang-format on

constexpr int ICON_LARGE_SIZE = 32;
constexpr int ICON_SMALL_SIZE = 16;
constexpr UINT ICON_LARGE_ID = 1; // RT_ICON resource numbers
constexpr UINT ICON_SMALL_ID = 2;

inline constexpr auto WRITE_ICON_32 = [](auto& w) {
    WriteIconImage(w, PICTURE{ICON_32_PICTURE}, ICON_LARGE_SIZE);
};
inline constexpr auto WRITE_ICON_16 = [](auto& w) {
    WriteIconImage(w, PICTURE{ICON_16_PICTURE}, ICON_SMALL_SIZE);
};

alignas(4) inline constexpr auto g_icon32Image = MakeBytes<MeasureBytes(WRITE_ICON_32)>(WRITE_ICON_32);
alignas(4) inline constexpr auto g_icon16Image = MakeBytes<MeasureBytes(WRITE_ICON_16)>(WRITE_ICON_16);

static_assert(g_icon32Image.size() == 744, "header, palette, 32 rows of 16 bytes, mask of 32 rows of 4");
static_assert(g_icon16Image.size() == 296, "header, palette, 16 rows of 8 bytes, mask of 16 rows of 4");

constexpr WORD ICON_DIRECTORY_TYPE = 1; // icons, not cursors
constexpr BYTE ICON_COLOR_COUNT = 16;

template <typename TWriter>
constexpr void WriteIconDirectoryEntry(TWriter& w, int nSize, std::size_t nBytes, UINT nIconId) {
    w.Byte(static_cast<BYTE>(nSize)); // width
    w.Byte(static_cast<BYTE>(nSize)); // height
    w.Byte(ICON_COLOR_COUNT);
    w.Byte(0); // reserved
    w.Word(1); // planes
    w.Word(BITS_PER_PIXEL);
    w.DWord(static_cast<DWORD>(nBytes));
    w.Word(static_cast<WORD>(nIconId));
}

inline constexpr auto WRITE_ICON_GROUP = [](auto& w) {
    w.Word(0); // reserved
    w.Word(ICON_DIRECTORY_TYPE);
    w.Word(2); // images
    WriteIconDirectoryEntry(w, ICON_LARGE_SIZE, g_icon32Image.size(), ICON_LARGE_ID);
    WriteIconDirectoryEntry(w, ICON_SMALL_SIZE, g_icon16Image.size(), ICON_SMALL_ID);
};

alignas(4) inline constexpr auto g_iconGroup = MakeBytes<MeasureBytes(WRITE_ICON_GROUP)>(WRITE_ICON_GROUP);
