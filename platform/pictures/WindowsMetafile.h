#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

class QPainter;

// Windows metafiles (".wmf"): placeable ones, which begin with a header giving their bounding box
// in logical units and how many of those make an inch, and standard ones, which begin with the
// metafile header itself and size themselves by the window their records set.
namespace WindowsMetafile {

struct Layout {
    QRect frame;         // in logical units: the part of the drawing the picture shows
    QSize pixels{0, 0};  // the picture's size at 96 pixels per inch; none until a window is set
    size_t firstRecord = 0;
    int objectSlots = 0;
};

// The header and the framing of every record up to the end-of-file record. Throws MalformedBytes
// for anything that is not a whole, well-framed metafile.
Layout Read(std::span<const uint8_t> bytes);

// Draws the records with the frame filling (0, 0) to `pixels`. Throws MalformedBytes for a record
// too short for what it says it holds.
void Play(const Layout& layout, std::span<const uint8_t> bytes, QPainter& painter);

}  // namespace WindowsMetafile
