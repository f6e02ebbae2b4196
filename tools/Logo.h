#pragma once

#include <QImage>
#include <QString>

// The maker's logo for the About window: a square with a colour gradient, a red frame and the
// maker's name in slanted script-like letters.
namespace Logo {

constexpr int Size = 71;

// `fontFamily` must be loaded already; the tool loads the bundled font so that the letters do
// not depend on the fonts of the machine. `ratio` draws the same logo for a screen that many times
// as dense, on Size x ratio pixels a side.
QImage Paint(const QString& fontFamily, int ratio = 1);

}  // namespace Logo
