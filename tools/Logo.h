#pragma once

#include <QImage>
#include <QString>

// The maker's logo for the About window: a square with a colour gradient, a red frame and the
// maker's name in slanted script-like letters.
namespace Logo {

constexpr int Size = 71;

// `fontFamily` must be loaded already; the tool loads the bundled font so that the letters do
// not depend on the fonts of the machine.
QImage Paint(const QString& fontFamily);

} // namespace Logo
