// The command bar's toolbar and its bitmap, both resource IDR_COMMANDBAR.
//
// The toolbar lists the buttons left to right, 0 for a separator; the bitmap holds one
// 16 x 15 picture per button that is not a separator, side by side in the same order.
// Each picture is a white face inside a one-pixel silver frame. Legend: res/PixelArt.h.
#pragma once

#include "res/PixelArt.h"
#include "res/Resource.h"

#include <array>

constexpr WORD TOOLBAR_VERSION = 1;
constexpr int TOOLBAR_IMAGE_WIDTH = 16;
constexpr int TOOLBAR_IMAGE_HEIGHT = 15;
constexpr WORD TOOLBAR_SEPARATOR = 0;

constexpr UINT TOOLBAR_ITEMS[] = {
    ID_ABOUT, TOOLBAR_SEPARATOR, IDC_CLEAR, TOOLBAR_SEPARATOR, ID_SLOW_REPLAY, IDC_REPLAY, ID_FAST_REPLAY,
};

// clang-format off
constexpr std::string_view ABOUT_PICTURE[] = {
    "++++++++++++++++",
    "+..............+",
    "+.....bbbb.....+",
    "+....bb..bb....+",
    "+....bb..bb....+",
    "+........bb....+",
    "+.......bb.....+",
    "+......bb......+",
    "+......bb......+",
    "+..............+",
    "+......bb......+",
    "+......bb......+",
    "+..............+",
    "+..............+",
    "++++++++++++++++",
};

constexpr std::string_view CLEAR_PICTURE[] = {
    "++++++++++++++++",
    "+..............+",
    "+.RRRRRRRRRRR..+",
    "+.RRRRRRRRRRR..+",
    "+..............+",
    "+..##.#...##...+",
    "+.#...#...#.#..+",
    "+.#...#...##...+",
    "+.#...#...#.#..+",
    "+..##.###.#.#..+",
    "+..............+",
    "+.RRRRRRRRRRR..+",
    "+.RRRRRRRRRRR..+",
    "+..............+",
    "++++++++++++++++",
};

// A triangle: lime left edge, dark green body, black lower-right edge.
constexpr std::string_view SLOW_REPLAY_PICTURE[] = {
    "++++++++++++++++",
    "+..............+",
    "+..............+",
    "+.....G........+",
    "+.....Gg.......+",
    "+.....Ggg......+",
    "+.....Gggg.....+",
    "+.....Gggg#....+",
    "+.....Ggg#.....+",
    "+.....Gg#......+",
    "+.....G#.......+",
    "+.....#........+",
    "+..............+",
    "+..............+",
    "++++++++++++++++",
};

constexpr std::string_view REPLAY_PICTURE[] = {
    "++++++++++++++++",
    "+..............+",
    "+..............+",
    "+..G....G......+",
    "+..Gg...Gg.....+",
    "+..Ggg..Ggg....+",
    "+..Gggg.Gggg...+",
    "+..Gggg#Gggg#..+",
    "+..Ggg#.Ggg#...+",
    "+..Gg#..Gg#....+",
    "+..G#...G#.....+",
    "+..#....#......+",
    "+..............+",
    "+..............+",
    "++++++++++++++++",
};

// Three triangles, each starting where the one before comes to its point.
constexpr std::string_view FAST_REPLAY_PICTURE[] = {
    "++++++++++++++++",
    "+..............+",
    "+..............+",
    "+.G...G...G....+",
    "+.Gg..Gg..Gg...+",
    "+.Ggg.Ggg.Ggg..+",
    "+.GgggGgggGggg.+",
    "+.GgggGgggGggg#+",
    "+.Ggg#Ggg#Ggg#.+",
    "+.Gg#.Gg#.Gg#..+",
    "+.G#..G#..G#...+",
    "+.#...#...#....+",
    "+..............+",
    "+..............+",
    "++++++++++++++++",
};
// clang-format on

// In the order of the toolbar's buttons.
constexpr PICTURE TOOLBAR_PICTURES[] = {
    {ABOUT_PICTURE}, {CLEAR_PICTURE}, {SLOW_REPLAY_PICTURE}, {REPLAY_PICTURE}, {FAST_REPLAY_PICTURE},
};

constexpr int TOOLBAR_BITMAP_WIDTH = TOOLBAR_IMAGE_WIDTH * static_cast<int>(std::size(TOOLBAR_PICTURES));

inline constexpr auto WRITE_TOOLBAR = [](auto& w) {
    w.Word(TOOLBAR_VERSION);
    w.Word(TOOLBAR_IMAGE_WIDTH);
    w.Word(TOOLBAR_IMAGE_HEIGHT);
    w.Word(static_cast<WORD>(std::size(TOOLBAR_ITEMS)));
    for (UINT nItem : TOOLBAR_ITEMS)
        w.Word(static_cast<WORD>(nItem));
};

inline constexpr auto WRITE_TOOLBAR_BITMAP = [](auto& w) {
    for (const PICTURE& picture : TOOLBAR_PICTURES) {
        picture.CheckWidth(TOOLBAR_IMAGE_WIDTH);
        if (picture.Height() != TOOLBAR_IMAGE_HEIGHT) throw "a toolbar picture has the wrong height";
    }
    const DWORD dwImageSize = RowBytes(TOOLBAR_BITMAP_WIDTH, BITS_PER_PIXEL) * TOOLBAR_IMAGE_HEIGHT;
    WriteInfoHeader(w, TOOLBAR_BITMAP_WIDTH, TOOLBAR_IMAGE_HEIGHT, dwImageSize);
    WritePalette(w);
    WriteColorRows(w, TOOLBAR_BITMAP_WIDTH, TOOLBAR_IMAGE_HEIGHT, [](int x, int y) {
        return TOOLBAR_PICTURES[x / TOOLBAR_IMAGE_WIDTH].At(x % TOOLBAR_IMAGE_WIDTH, y);
    });
};

alignas(4) inline constexpr auto g_toolbar = MakeBytes<MeasureBytes(WRITE_TOOLBAR)>(WRITE_TOOLBAR);
alignas(4) inline constexpr auto g_toolbarBitmap =
    MakeBytes<MeasureBytes(WRITE_TOOLBAR_BITMAP)>(WRITE_TOOLBAR_BITMAP);

static_assert(g_toolbar.size() == 22, "version, image size, count and seven items");
static_assert(g_toolbarBitmap.size() == 704, "header, 16-colour table and 15 rows of 40 bytes");
