// The bevelled edges of buttons and bars: bevels one device pixel per pixel of an
// ordinary screen wide, two for a button's edge.
#pragma once

#include "platform/window/Painter.h"

// Light above and left, dark below and right: a raised face.
void DrawRaisedEdge(CPainter& painter, const RECT& rc);
// Dark above and left, light below and right: a face pressed in.
void DrawSunkenEdge(CPainter& painter, const RECT& rc);
// A line pair, one pixel (scaled) wide, along the inside of rc, colour a above and left, b below and right.
void DrawBevel(CPainter& painter, const RECT& rc, COLOR a, COLOR b);
