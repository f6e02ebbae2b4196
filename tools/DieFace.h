#pragma once

#include "Dib4.h"

// The picture of one die face, 1..6 pips: a white face with a black rounded outline on the
// game table's green (the green of the palette is the table's colour, so the cut corners
// blend into the window), and round black pips.
IndexedImage DrawDieFace(int pips);
