// A page of text shown in the terminal, scrolled by the person, until they leave it.
//
// The text is wrapped at the terminal's width (at spaces where it can be) under a title
// line, with the keys that move it on the last line: arrows, Page Up and Down, Space,
// Home, End and the wheel scroll it; Escape, q or Enter leave it. A resize wraps it
// again; the terminal's hang-up leaves it too.
#pragma once

#include "platform/drivers/terminal/CellGrid.h"
#include "platform/drivers/terminal/TerminalSession.h"

#include <string>
#include <string_view>
#include <vector>

// The text in lines of at most nWidth characters: each line of the text wrapped at its
// last space before the width, or cut there when it has none.
std::vector<std::u32string> WrapText(std::u32string_view text, int nWidth);

// The screen of the page at nTop (its first line shown), nCols x nRows.
CCellGrid PagerScreen(std::u16string_view title, const std::vector<std::u32string>& lines, int nTop,
                      int nCols, int nRows);

void RunTextPager(CTerminalSession& session, std::u16string_view title, std::u16string_view text);
