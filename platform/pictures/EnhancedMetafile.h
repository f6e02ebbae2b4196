#pragma once

#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QTransform>

#include <cstdint>
#include <span>

class QPainter;

// Enhanced metafiles (".emf"): a header record with the picture's bounds in device pixels, its
// frame in hundredths of a millimetre and the size of the device it was made on, then records up
// to an end-of-file record.
namespace EnhancedMetafile {

struct Layout {
    QRectF frameOnDevice;  // the frame in the reference device's pixels: what the picture shows
    QSize pixels;          // the picture's size at 96 pixels per inch
    QSizeF pixelsPerMillimetre;
    size_t recordBytes = 0;
    int objectSlots = 0;
};

// Where the reference device's pixels land on the picture (the frame filling (0, 0) to `pixels`).
QTransform DeviceToPicture(const Layout& layout);

// Whether the bytes begin with an enhanced metafile header record.
bool Recognises(std::span<const uint8_t> bytes);

// The header and the framing of every record up to the end-of-file record. Throws MalformedBytes
// for anything that is not a whole, well-framed enhanced metafile.
Layout Read(std::span<const uint8_t> bytes);

// Draws the records with the frame filling (0, 0) to `pixels`. Throws MalformedBytes for a record
// too short for what it says it holds.
void Play(const Layout& layout, std::span<const uint8_t> bytes, QPainter& painter);

}  // namespace EnhancedMetafile
