// The words the command bar's pictures stand for, where a display shows words rather
// than pictures (a terminal's cells are too few to draw a 16-pixel picture so that it
// is recognised): one row per button, by the command it sends, so a new button is one
// more row. The symbol is what the picture draws; the ASCII form stands in for it on a
// terminal without Unicode; the word says it for speech and braille.
#pragma once

#include "platform/window/CommandBarControl.h"
#include "res/Resource.h"

// clang-format off
inline constexpr COMMAND_LABEL COMMAND_BAR_LABELS[] = {
    // command         symbol                    ASCII    word
    {ID_ABOUT,        {u"?",                    u"?",    u"About"}},
    {IDC_CLEAR,       {u"CLR",                  u"CLR",  u"Clear"}},
    {ID_SLOW_REPLAY,  {u"\u25B6",               u">",    u"Slow"}},
    {IDC_REPLAY,      {u"\u25B6\u25B6",         u">>",   u"Replay"}},
    {ID_FAST_REPLAY,  {u"\u25B6\u25B6\u25B6",   u">>>",  u"Fast"}},
};
// clang-format on
