#pragma once

#include "Canvas.h"

// The program's icon: two yellow dice seen at an angle, with black pips, and a red dollar sign,
// on nothing. Drawn on a 32-unit square: at 32 pixels for the 16-colour icon, at every size the
// desktop asks for, and as a scalable picture.
namespace IconScene {

constexpr double DesignSize = 32;

void Paint(Canvas& canvas);

}  // namespace IconScene
