// What a terminal can show, so the drawing picks characters and colours it has.
#pragma once

struct TERMINAL_CAPS {
    bool bUnicode{true}; // characters beyond ASCII (box drawing works either way)
    bool bColour{true};  // colours, not only reverse, bold and underline
    bool bPlain{false};  // frames in ASCII, pictures in words (for speech and braille)
};
