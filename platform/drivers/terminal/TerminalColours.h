// The terminal's colour numbers for the painter's colours.
#pragma once

#include "platform/base/Color.h"

// Terminals with fewer colours than this are drawn in monochrome: eight colours have no
// grey between the dialog's face and its white fields.
constexpr int MIN_TERMINAL_COLOURS = 16;

// The colour number nearest to c among a terminal's first nColours: with 256 or more,
// xterm's colour cube and grey ramp (16 to 255, whose values are fixed); with fewer, the
// 16 standard colours at their usual values.
int NearestTerminalColour(COLOR c, int nColours);
