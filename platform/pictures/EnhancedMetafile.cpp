/*
 * Checks an enhanced metafile once, then plays it without testing the framing again. Read verifies
 * the header, works out the picture's size and scale, and walks the records up to the end-of-file
 * record. Play needs the Layout that Read returned for the same bytes, because it relies on that
 * walk. DeviceToPicture turns the frame held in the Layout into the mapping the player draws
 * through.
 */
#include "platform/pictures/EnhancedMetafile.h"

#include "platform/base/LittleEndianBytes.h"
#include "platform/pictures/EnhancedMetafilePlayer.h"

#include <QPainter>

#include <cmath>

namespace EnhancedMetafile {
namespace {

constexpr uint32_t kHeader = 1;
constexpr uint32_t kEof = 14;
constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kHeaderBytes = 88;
constexpr double kLargestSide = 1 << 24;
constexpr double kPixelsPerHundredthMillimetre = 96 / 2540.0;

// A rectangle stored as left, top, right, bottom; doubles, so that no difference overflows.
QRectF BoxAt(const LittleEndianBytes& data, uint64_t offset) {
    return QRectF(QPointF(data.I32(offset), data.I32(offset + 4)),
                  QPointF(data.I32(offset + 8), data.I32(offset + 12)));
}

// Pixels over millimetres for each axis: 1920 pixels across 480 mm give 4. A zero or negative size
// would break the division or mirror the picture, so 96 per inch is used instead.
QSizeF PixelsPerMillimetre(const LittleEndianBytes& data) {
    const int32_t devicePixels[] = {data.I32(72), data.I32(76)};
    const int32_t millimetres[] = {data.I32(80), data.I32(84)};
    if (devicePixels[0] <= 0 || devicePixels[1] <= 0 || millimetres[0] <= 0 || millimetres[1] <= 0)
        return QSizeF(96 / 25.4, 96 / 25.4);
    return QSizeF(double(devicePixels[0]) / millimetres[0], double(devicePixels[1]) / millimetres[1]);
}

int Pixels(double extent) {
    // The negated comparison refuses NaN as well, and the limit keeps the rounded value inside
    // int.
    if (!(extent <= kLargestSide)) throw MalformedBytes("metafile larger than any picture");
    return extent > 0 ? int(std::lround(extent)) : 0;
}

// The frame (hundredths of a millimetre) sizes the picture; a metafile whose frame is empty falls
// back on its bounds, which are in device pixels and include their right and bottom edges.
void Size(const LittleEndianBytes& data, Layout& layout) {
    const QRectF frame = BoxAt(data, 24);
    if (frame.width() > 0 && frame.height() > 0) {
        // 2540 hundredths of a millimetre make an inch, so a frame 5080 wide becomes 192 pixels.
        layout.pixels = QSize(Pixels(frame.width() * kPixelsPerHundredthMillimetre),
                              Pixels(frame.height() * kPixelsPerHundredthMillimetre));
        const QSizeF scale = layout.pixelsPerMillimetre / 100;
        layout.frameOnDevice = QRectF(frame.left() * scale.width(), frame.top() * scale.height(),
                                      frame.width() * scale.width(), frame.height() * scale.height());
        return;
    }
    // Bounds from 0 to 99 cover 100 pixels, hence the extra one on the right and bottom.
    const QRectF bounds = BoxAt(data, 8).adjusted(0, 0, 1, 1);
    layout.pixels = QSize(Pixels(bounds.width()), Pixels(bounds.height()));
    layout.frameOnDevice = bounds;
}

void WalkRecords(const LittleEndianBytes& records) {
    for (uint64_t offset = 0;;) {
        const uint32_t size = records.U32(offset + 4);
        // A record holds at least its type and size, 8 bytes; a size of 0 would keep the loop on
        // the same record forever.
        if (size < 8 || size % 4 != 0 || !records.Has(offset, size))
            throw MalformedBytes("badly framed metafile record");
        if (records.U32(offset) == kEof) return;
        offset += size;
    }
}

}  // namespace

QTransform DeviceToPicture(const Layout& layout) {
    const QRectF& frame = layout.frameOnDevice;
    const QTransform toOrigin = QTransform::fromTranslate(-frame.left(), -frame.top());
    // An empty frame is only moved, as scaling would divide by zero.
    if (frame.width() <= 0 || frame.height() <= 0) return toOrigin;
    return toOrigin *
           QTransform::fromScale(layout.pixels.width() / frame.width(), layout.pixels.height() / frame.height());
}

bool Recognises(std::span<const uint8_t> bytes) {
    const LittleEndianBytes data(bytes);
    return data.Has(0, 44) && data.U32(0) == kHeader && data.U32(40) == kSignature;
}

Layout Read(std::span<const uint8_t> bytes) {
    const LittleEndianBytes data(bytes);
    if (!Recognises(bytes)) throw MalformedBytes("not an enhanced metafile");
    const uint32_t headerBytes = data.U32(4);
    const uint32_t recordBytes = data.U32(48);
    // The 88 bytes cover the fixed fields used below, up to the millimetre height at offset 84.
    if (headerBytes < kHeaderBytes || headerBytes % 4 != 0 || recordBytes < headerBytes || !data.Has(0, recordBytes))
        throw MalformedBytes("enhanced metafile header");
    Layout layout;
    layout.recordBytes = recordBytes;
    layout.objectSlots = data.U16(56);
    layout.pixelsPerMillimetre = PixelsPerMillimetre(data);
    Size(data, layout);
    WalkRecords(LittleEndianBytes(data.Sub(0, recordBytes)));
    return layout;
}

void Play(const Layout& layout, std::span<const uint8_t> bytes, QPainter& painter) {
    // The span must hold at least recordBytes bytes, which Read has checked; first() does not
    // check it.
    const LittleEndianBytes records(bytes.first(layout.recordBytes));
    Player player(painter, layout);
    for (uint64_t offset = 0;;) {
        const LittleEndianBytes record(records.Sub(offset, records.U32(offset + 4)));
        if (record.U32(0) == kEof) return;
        player.Play(record);
        offset += record.Size();
    }
}

}  // namespace EnhancedMetafile
