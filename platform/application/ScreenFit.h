#pragma once

#include <QRect>

class QWidget;

// A window stays on its screen. Where its position would put any part of its frame outside the
// screen's available area (the screen less its panels), it is moved just enough to fit; when it is
// larger than that area, its left and top edges go to the area's left and top. A window is never
// made smaller, and one that fits is left where it is.
QRect FittedOnScreen(const QRect& frame, const QRect& available);

// Applies FittedOnScreen to a top-level window each time it is shown, before it appears, on the
// screen it is on.
void KeepOnScreenWhenShown(QWidget* window);
