#pragma once

#include <QString>

// The windows are laid out for "MS Sans Serif". We ship a free font with full Cyrillic and map
// that family onto it, so the game looks the same on every machine.
inline const QString kLayoutFontFamily = QStringLiteral("MS Sans Serif");

// Registers the bundled font and the substitution; returns the family it stands in with.
QString InstallInterfaceFont();
