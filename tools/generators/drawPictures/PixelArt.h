#pragma once

#include "Canvas.h"

#include <initializer_list>

// The ink of a letter of the pixel art, the same in every drawing: K black, G grey, L light grey,
// W white; a colour's letter in upper case, its dark shade in lower case:
//   R red    r dark red     Y yellow    y dark yellow   B blue    b dark blue
//   C cyan   c dark cyan    M magenta   m dark magenta
// Any other letter is a fault of the drawing: it stops the program.
std::uint8_t inkOf(char letter);

// Draws rows of letters onto a canvas from its top-left corner (rows may be shorter than the
// canvas; anything past them stays as it was), one letter a pixel; '.' leaves the pixel.
void drawArt(Canvas &canvas, std::initializer_list<const char *> rows, int left = 0, int top = 0);
