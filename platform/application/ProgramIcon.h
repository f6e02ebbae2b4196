#pragma once

#include <QIcon>

// The program's icon: MAINICON and its renderings at the desktop's other icon sizes. Nothing is
// decoded until the window system first asks for a picture of it: an X server takes every size as a
// window is first shown, other window systems take the icon from the desktop entry and never ask.
QIcon ProgramIcon();
