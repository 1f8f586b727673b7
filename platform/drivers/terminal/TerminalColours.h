// The terminal's colour numbers for the painter's colours.
#pragma once

#include "platform/base/Color.h"

// Terminals with fewer colours than this are drawn in monochrome: eight colours have no
// grey between the dialog's face and its white fields.
constexpr int MIN_TERMINAL_COLOURS = 16;

// The colour number nearest to c among the terminal's 16 basic colours (its first
// nColours, when it has fewer), judged at their usual values. Terminals with 256
// colours get the basic ones too: those follow the person's light or dark theme, where
// the fixed cube and grey ramp beyond them do not.
int NearestTerminalColour(COLOR c, int nColours);
