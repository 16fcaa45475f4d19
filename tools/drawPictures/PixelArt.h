#pragma once

#include "Canvas.h"

#include <initializer_list>

// Draws rows of letters onto a canvas from its top-left corner (rows may be shorter than the
// canvas; anything past them stays as it was), one letter a pixel:
//   .  leaves the pixel      K black      W white         L light grey   G grey
//   C  cyan                  T dark cyan  M dark magenta  R dark red
void drawArt(Canvas &canvas, std::initializer_list<const char *> rows, int left = 0, int top = 0);
