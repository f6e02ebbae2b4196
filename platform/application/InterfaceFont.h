#pragma once

#include <QString>

// The windows are laid out for "MS Sans Serif". We ship a free font with full Cyrillic (Liberation
// Sans) and map that family onto it, so the game looks the same on every machine. A distribution may
// build with the system's copy of the font instead (TARVIK_SYSTEM_FONT).
inline const QString kLayoutFontFamily = QStringLiteral("MS Sans Serif");

// The windows' own font, as a Windows program gets it by default: "MS Sans Serif" at 11 pixels.
inline constexpr int kLayoutFontPixelSize = 11;

// Registers the bundled font (unless the system's is used) and the substitution and makes the layout
// font (that family at the layout's height) the program's default, for the windows and for the menus
// and message boxes they open; returns the family it stands in with.
QString InstallInterfaceFont();
