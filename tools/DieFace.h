#pragma once

#include "CoverageCanvas.h"
#include "Dib4.h"

// The picture of one die face, 1..6 pips: a white face with a black rounded outline on the
// game table's green (the green of the palette is the table's colour, so the cut corners
// blend into the window), and round black pips.

// The face drawn 64 design units wide on `pixels` pixels: 64 for the bitmap, 128 for screens of
// twice the density.
CoverageCanvas PaintDieFace(int pips, int pixels);

// The 64 x 64 face in the 16 colours of the bitmap resource.
IndexedImage DrawDieFace(int pips);
