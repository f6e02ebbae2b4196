#pragma once

#include "CoverageCanvas.h"

// The program's icon: two yellow dice seen at an angle, with black pips, and a red dollar sign,
// on nothing. Drawn on a 32-unit square so that it renders at 32 pixels for the 16-colour icon
// and larger for the desktop.
namespace IconScene {

constexpr double DesignSize = 32;

void Paint(CoverageCanvas& canvas);

} // namespace IconScene
