#include "platform/pictures/EnhancedMetafile.h"

#include "platform/base/CodePage.h"
#include "platform/base/LittleEndianBytes.h"
#include "platform/pictures/MetafileCanvas.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string_view>
#include <vector>

namespace EnhancedMetafile {
namespace {

constexpr uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kHeaderBytes = 88;
constexpr uint32_t kStockObject = 0x80000000;
constexpr double kLargestSide = 1 << 24;
constexpr double kPixelsPerHundredthMillimetre = 96 / 2540.0;

enum RecordType : uint32_t {
    kHeader = 1,
    kPolygon = 3,
    kPolyline = 4,
    kPolyPolygon = 8,
    kSetWindowExtEx = 9,
    kSetWindowOrgEx = 10,
    kSetViewportExtEx = 11,
    kSetViewportOrgEx = 12,
    kEof = 14,
    kSetMapMode = 17,
    kSetBkMode = 18,
    kSetPolyFillMode = 19,
    kSetTextAlign = 22,
    kSetTextColor = 24,
    kSetBkColor = 25,
    kMoveToEx = 27,
    kSaveDc = 33,
    kRestoreDc = 34,
    kSetWorldTransform = 35,
    kModifyWorldTransform = 36,
    kSelectObject = 37,
    kCreatePen = 38,
    kCreateBrushIndirect = 39,
    kDeleteObject = 40,
    kEllipse = 42,
    kRectangle = 43,
    kRoundRect = 44,
    kCreatePalette = 49,
    kLineTo = 54,
    kExtCreateFontIndirectW = 82,
    kExtTextOutA = 83,
    kExtTextOutW = 84,
    kPolygon16 = 86,
    kPolyline16 = 87,
    kPolyPolygon16 = 91,
    kCreateMonoBrush = 93,
    kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95,
};

// A rectangle stored as left, top, right, bottom; doubles, so that no difference overflows.
QRectF BoxAt(const LittleEndianBytes& data, uint64_t offset) {
    return QRectF(QPointF(data.I32(offset), data.I32(offset + 4)), QPointF(data.I32(offset + 8), data.I32(offset + 12)));
}

QPointF PointAt(const LittleEndianBytes& data, uint64_t offset) { return QPointF(data.I32(offset), data.I32(offset + 4)); }

QPointF SmallPointAt(const LittleEndianBytes& data, uint64_t offset) {
    return QPointF(int16_t(data.U16(offset)), int16_t(data.U16(offset + 2)));
}

float FloatAt(const LittleEndianBytes& data, uint64_t offset) { return std::bit_cast<float>(data.U32(offset)); }

QTransform TransformAt(const LittleEndianBytes& data, uint64_t offset) {
    return QTransform(FloatAt(data, offset), FloatAt(data, offset + 4), FloatAt(data, offset + 8), FloatAt(data, offset + 12),
                      FloatAt(data, offset + 16), FloatAt(data, offset + 20));
}

QSizeF PixelsPerMillimetre(const LittleEndianBytes& data) {
    const int32_t devicePixels[] = {data.I32(72), data.I32(76)};
    const int32_t millimetres[] = {data.I32(80), data.I32(84)};
    if (devicePixels[0] <= 0 || devicePixels[1] <= 0 || millimetres[0] <= 0 || millimetres[1] <= 0) return QSizeF(96 / 25.4, 96 / 25.4);
    return QSizeF(double(devicePixels[0]) / millimetres[0], double(devicePixels[1]) / millimetres[1]);
}

int Pixels(double extent) {
    if (!(extent <= kLargestSide)) throw MalformedBytes("metafile larger than any picture");
    return extent > 0 ? int(std::lround(extent)) : 0;
}

// The frame (hundredths of a millimetre) sizes the picture; a metafile whose frame is empty falls
// back on its bounds, which are in device pixels and include their right and bottom edges.
void Size(const LittleEndianBytes& data, Layout& layout) {
    const QRectF frame = BoxAt(data, 24);
    if (frame.width() > 0 && frame.height() > 0) {
        layout.pixels = QSize(Pixels(frame.width() * kPixelsPerHundredthMillimetre), Pixels(frame.height() * kPixelsPerHundredthMillimetre));
        const QSizeF scale = layout.pixelsPerMillimetre / 100;
        layout.frameOnDevice = QRectF(frame.left() * scale.width(), frame.top() * scale.height(), frame.width() * scale.width(), frame.height() * scale.height());
        return;
    }
    const QRectF bounds = BoxAt(data, 8).adjusted(0, 0, 1, 1);
    layout.pixels = QSize(Pixels(bounds.width()), Pixels(bounds.height()));
    layout.frameOnDevice = bounds;
}

void WalkRecords(const LittleEndianBytes& records) {
    for (uint64_t offset = 0;;) {
        const uint32_t size = records.U32(offset + 4);
        if (size < 8 || size % 4 != 0 || !records.Has(offset, size)) throw MalformedBytes("badly framed metafile record");
        if (records.U32(offset) == kEof) return;
        offset += size;
    }
}

QPolygonF PointsAt(const LittleEndianBytes& record, uint64_t offset, uint64_t count, bool small) {
    const uint64_t step = small ? 4 : 8;
    record.Sub(offset, count * step);
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i) points.append(small ? SmallPointAt(record, offset + i * step) : PointAt(record, offset + i * step));
    return points;
}

// Bounds, polygon count, point count, the count of each polygon, then all points.
std::vector<QPolygonF> PolygonsAt(const LittleEndianBytes& record, bool small) {
    const uint64_t count = record.U32(24);
    record.Sub(32, count * 4);
    std::vector<QPolygonF> polygons;
    uint64_t offset = 32 + count * 4;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t points = record.U32(32 + i * 4);
        polygons.push_back(PointsAt(record, offset, points, small));
        offset += points * (small ? 4 : 8);
    }
    return polygons;
}

QTransform DeviceToPicture(const Layout& layout) {
    const QRectF& frame = layout.frameOnDevice;
    const QTransform toOrigin = QTransform::fromTranslate(-frame.left(), -frame.top());
    if (frame.width() <= 0 || frame.height() <= 0) return toOrigin;
    return toOrigin * QTransform::fromScale(layout.pixels.width() / frame.width(), layout.pixels.height() / frame.height());
}

class Player {
public:
    Player(QPainter& painter, const Layout& layout) : canvas_(painter, Device(layout)) {}

    void Play(const LittleEndianBytes& r) {
        switch (r.U32(0)) {
        case kSetWindowExtEx: canvas_.SetWindowExtent(QSizeF(r.I32(8), r.I32(12))); break;
        case kSetWindowOrgEx: canvas_.SetWindowOrigin(PointAt(r, 8)); break;
        case kSetViewportExtEx: canvas_.SetViewportExtent(QSizeF(r.I32(8), r.I32(12))); break;
        case kSetViewportOrgEx: canvas_.SetViewportOrigin(PointAt(r, 8)); break;
        case kSetMapMode: canvas_.SetMapMode(r.I32(8)); break;
        case kSetBkMode: canvas_.SetOpaqueBackground(r.U32(8) == 2); break;
        case kSetPolyFillMode: canvas_.SetWindingFill(r.U32(8) == 2); break;
        case kSetTextAlign: canvas_.SetTextAlign(int(r.U32(8) & 0xFFFF)); break;
        case kSetTextColor: canvas_.SetTextColour(MetafileCanvas::ColourRef(r.U32(8))); break;
        case kSetBkColor: canvas_.SetBackgroundColour(MetafileCanvas::ColourRef(r.U32(8))); break;
        case kMoveToEx: canvas_.MoveTo(PointAt(r, 8)); break;
        case kLineTo: canvas_.LineTo(PointAt(r, 8)); break;
        case kSaveDc: canvas_.SaveState(); break;
        case kRestoreDc: canvas_.RestoreState(r.I32(8)); break;
        case kSetWorldTransform: canvas_.SetWorldTransform(TransformAt(r, 8)); break;
        case kModifyWorldTransform: canvas_.ModifyWorldTransform(TransformAt(r, 8), r.I32(32)); break;
        case kSelectObject: Select(r.U32(8)); break;
        case kDeleteObject: canvas_.DeleteObject(r.U32(8)); break;
        case kCreatePen: canvas_.CreateObjectAt(r.U32(8), MetafileCanvas::Pen{int(r.U32(12) & 0xFF), double(r.I32(16)), MetafileCanvas::ColourRef(r.U32(24))}); break;
        case kExtCreatePen: canvas_.CreateObjectAt(r.U32(8), ExtendedPenAt(r)); break;
        case kCreateBrushIndirect: canvas_.CreateObjectAt(r.U32(8), MetafileCanvas::Brush{int(r.U32(12) & 0xFF), MetafileCanvas::ColourRef(r.U32(16)), int(r.U32(20) & 0xFF)}); break;
        case kExtCreateFontIndirectW: canvas_.CreateObjectAt(r.U32(8), FontAt(r)); break;
        case kCreatePalette:
        case kCreateMonoBrush:
        case kCreateDibPatternBrushPt: canvas_.CreateObjectAt(r.U32(8), MetafileCanvas::Unused{}); break;
        case kRectangle: canvas_.Rectangle(BoxAt(r, 8)); break;
        case kEllipse: canvas_.Ellipse(BoxAt(r, 8)); break;
        case kRoundRect: canvas_.RoundRectangle(BoxAt(r, 8), QSizeF(r.I32(24), r.I32(28))); break;
        case kPolygon: canvas_.Polygon(PointsAt(r, 28, r.U32(24), false)); break;
        case kPolygon16: canvas_.Polygon(PointsAt(r, 28, r.U32(24), true)); break;
        case kPolyline: canvas_.Polyline(PointsAt(r, 28, r.U32(24), false)); break;
        case kPolyline16: canvas_.Polyline(PointsAt(r, 28, r.U32(24), true)); break;
        case kPolyPolygon: canvas_.PolyPolygon(PolygonsAt(r, false)); break;
        case kPolyPolygon16: canvas_.PolyPolygon(PolygonsAt(r, true)); break;
        case kExtTextOutA:
        case kExtTextOutW: Text(r); break;
        default: break;
        }
    }

private:
    static MetafileCanvas::Device Device(const Layout& layout) {
        MetafileCanvas::Device device;
        device.toPainter = DeviceToPicture(layout);
        device.pixelsPerMillimetre = layout.pixelsPerMillimetre;
        device.objectSlots = layout.objectSlots;
        return device;
    }

    void Select(uint32_t handle) {
        if (handle & kStockObject) canvas_.SelectStockObject(handle & ~kStockObject);
        else canvas_.SelectObject(handle);
    }

    // A geometric pen drawn with a null brush draws nothing.
    static MetafileCanvas::Pen ExtendedPenAt(const LittleEndianBytes& r) {
        const int style = r.U32(36) == 1 ? 5 : int(r.U32(28) & 0xFF);
        return MetafileCanvas::Pen{style, double(r.U32(32)), MetafileCanvas::ColourRef(r.U32(40))};
    }

    static QString Utf16At(const LittleEndianBytes& r, uint64_t offset, uint64_t count) {
        r.Sub(offset, count * 2);
        QString text;
        text.reserve(qsizetype(count));
        for (uint64_t i = 0; i < count; ++i) text.append(QChar(r.U16(offset + i * 2)));
        return text;
    }

    // LOGFONTW: 32-bit sizes and weight, the flags and character set, a face of up to 32 characters.
    static MetafileCanvas::Font FontAt(const LittleEndianBytes& r) {
        MetafileCanvas::Font font{double(r.I32(12)), r.I32(28), r.U8(32) != 0, r.U8(33) != 0, r.U8(34) != 0, r.U8(35), {}};
        font.face = Utf16At(r, 40, std::min<uint64_t>(32, (r.Size() - std::min<uint64_t>(r.Size(), 40)) / 2));
        if (const qsizetype end = font.face.indexOf(QChar(0)); end >= 0) font.face.truncate(end);
        return font;
    }

    // The text record's reference point, character count and the offset of its characters.
    void Text(const LittleEndianBytes& r) {
        const uint64_t count = r.U32(44);
        const uint64_t offset = r.U32(48);
        QString text;
        if (r.U32(0) == kExtTextOutW) {
            text = Utf16At(r, offset, count);
        } else {
            const std::span<const uint8_t> bytes = r.Sub(offset, count);
            decoder_.Append(text, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            CodePage::FromCharset(canvas_.FontCharset(), CodePage::kAnsi));
        }
        canvas_.Text(PointAt(r, 36), text);
    }

    MetafileCanvas canvas_;
    TextDecoder decoder_;
};

}  // namespace

bool Recognises(std::span<const uint8_t> bytes) {
    const LittleEndianBytes data(bytes);
    return data.Has(0, 44) && data.U32(0) == kHeader && data.U32(40) == kSignature;
}

Layout Read(std::span<const uint8_t> bytes) {
    const LittleEndianBytes data(bytes);
    if (!Recognises(bytes)) throw MalformedBytes("not an enhanced metafile");
    const uint32_t headerBytes = data.U32(4);
    const uint32_t recordBytes = data.U32(48);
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
