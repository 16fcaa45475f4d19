#pragma once

#include "Canvas.h"

#include <initializer_list>

// The figure of the greeting form's two buttons, 32 x 32 or 16 x 16: a man's head in profile
// facing right in the lower left (white face, grey hair, black outline, a dark cyan collar, a
// small dark magenta mark under the chin), and in the upper right a square sign with a grey
// frame and a light grey face. The sign's mark, as rows of pixel art, is drawn on that face.
pictures::IconImage headWithSign(int size, std::initializer_list<const char *> mark);

// The side of the sign's face in pixels, for each size.
int signFaceSide(int size);
