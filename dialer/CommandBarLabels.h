// The words the command bar's pictures stand for, where a display shows words rather
// than pictures (a terminal's cells are too few to draw a 16-pixel picture so that it
// is recognised): one row per button, by the command it sends, so a new button is one
// more row. The symbol is what the picture draws; the ASCII form stands in for it on a
// terminal without Unicode.
#pragma once

#include "platform/window/CommandBarControl.h"
#include "res/Resource.h"

// clang-format off
inline constexpr COMMAND_LABEL COMMAND_BAR_LABELS[] = {
    // command         symbol                    ASCII
    {ID_ABOUT,        {u"?",                    u"?"}},
    {IDC_CLEAR,       {u"CLR",                  u"CLR"}},
    {ID_SLOW_REPLAY,  {u"\u25B6",               u">"}},
    {IDC_REPLAY,      {u"\u25B6\u25B6",         u">>"}},
    {ID_FAST_REPLAY,  {u"\u25B6\u25B6\u25B6",   u">>>"}},
};
// clang-format on
