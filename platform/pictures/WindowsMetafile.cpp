#include "platform/pictures/WindowsMetafile.h"

#include "platform/base/CodePage.h"
#include "platform/base/LittleEndianBytes.h"
#include "platform/pictures/MetafileCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace WindowsMetafile {
namespace {

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderBytes = 22;
constexpr size_t kHeaderBytes = 18;
constexpr int kLargestSide = 1 << 24;

enum Function : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetPolyFillMode = 0x0106,
    kSelectObject = 0x012D,
    kRestoreDc = 0x0127,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kCreateRegion = 0x06FF,
    kExtTextOut = 0x0A32,
};

int16_t Signed(const LittleEndianBytes& data, uint64_t offset) { return static_cast<int16_t>(data.U16(offset)); }

// One record: its function and its parameters (the 16-bit words after the six-byte record header).
struct Record {
    uint16_t function;
    LittleEndianBytes parameters;
};

Record RecordAt(const LittleEndianBytes& data, size_t offset) {
    const uint64_t bytes = uint64_t(data.U32(offset)) * 2;
    if (bytes < 6) throw MalformedBytes("metafile record shorter than its header");
    return {data.U16(offset + 4), LittleEndianBytes(data.Sub(offset + 6, bytes - 6))};
}

void CheckPlaceableHeader(const LittleEndianBytes& data) {
    uint16_t checksum = 0;
    for (uint64_t word = 0; word < 10; ++word) checksum ^= data.U16(word * 2);
    if (checksum != data.U16(20)) throw MalformedBytes("placeable header checksum");
    if (data.U16(14) == 0) throw MalformedBytes("placeable header without units per inch");
}

void CheckMetafileHeader(const LittleEndianBytes& data, size_t offset) {
    const uint16_t type = data.U16(offset);
    const uint16_t version = data.U16(offset + 4);
    if ((type != 1 && type != 2) || data.U16(offset + 2) != 9 || (version != 0x0100 && version != 0x0300))
        throw MalformedBytes("not a metafile header");
}

int PixelsAt96Dpi(int logical, int unitsPerInch) {
    const int64_t pixels = (int64_t(std::abs(logical)) * 96 + unitsPerInch / 2) / unitsPerInch;
    if (pixels > kLargestSide) throw MalformedBytes("metafile larger than any picture");
    return int(pixels);
}

// Walks the records to the end-of-file record; a standard metafile takes its frame from the first
// window origin and extent they set.
void WalkRecords(const LittleEndianBytes& data, Layout& layout, bool placeable) {
    bool originSet = false;
    bool extentSet = false;
    for (size_t offset = layout.firstRecord;;) {
        const Record record = RecordAt(data, offset);
        if (record.function == kEof) return;
        if (!placeable && record.function == kSetWindowOrg && !originSet) {
            layout.frame.moveTopLeft(QPoint(Signed(record.parameters, 2), Signed(record.parameters, 0)));
            originSet = true;
        }
        if (!placeable && record.function == kSetWindowExt && !extentSet) {
            layout.frame.setSize(QSize(Signed(record.parameters, 2), Signed(record.parameters, 0)));
            layout.pixels = QSize(std::abs(layout.frame.width()), std::abs(layout.frame.height()));
            extentSet = true;
        }
        offset += record.parameters.Size() + 6;
    }
}

QPointF PointAt(const LittleEndianBytes& parameters, uint64_t offset) {
    return QPointF(Signed(parameters, offset), Signed(parameters, offset + 2));
}

// Rectangles are stored bottom, right, top, left.
QRectF BoxAt(const LittleEndianBytes& parameters, uint64_t offset) {
    return QRectF(QPointF(Signed(parameters, offset + 6), Signed(parameters, offset + 4)),
                  QPointF(Signed(parameters, offset + 2), Signed(parameters, offset)));
}

QPolygonF PointsAt(const LittleEndianBytes& parameters, uint64_t offset, uint64_t count) {
    parameters.Sub(offset, count * 4);
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i) points.append(PointAt(parameters, offset + i * 4));
    return points;
}

std::vector<QPolygonF> PolygonsAt(const LittleEndianBytes& parameters) {
    const uint16_t count = parameters.U16(0);
    std::vector<QPolygonF> polygons;
    uint64_t offset = 2 + uint64_t(count) * 2;
    for (uint16_t i = 0; i < count; ++i) {
        const uint16_t points = parameters.U16(2 + uint64_t(i) * 2);
        polygons.push_back(PointsAt(parameters, offset, points));
        offset += uint64_t(points) * 4;
    }
    return polygons;
}

class Player {
public:
    Player(QPainter& painter, const Layout& layout) : canvas_(painter, Device(layout)) {
        // The frame fills the picture whatever mapping mode the records ask for, as when Windows
        // plays a metafile picture into a rectangle.
        canvas_.SetMapMode(8);
        canvas_.SetViewportExtent(QSizeF(layout.pixels));
        canvas_.SetWindowOrigin(layout.frame.topLeft());
        canvas_.SetWindowExtent(QSizeF(layout.frame.size()));
    }

    void Play(const Record& record) {
        const LittleEndianBytes& p = record.parameters;
        switch (record.function) {
        case kSetWindowOrg: canvas_.SetWindowOrigin(PointAt(p, 0).transposed()); break;
        case kSetWindowExt: canvas_.SetWindowExtent(QSizeF(Signed(p, 2), Signed(p, 0))); break;
        case kSetBkColor: canvas_.SetBackgroundColour(MetafileCanvas::ColourRef(p.U32(0))); break;
        case kSetTextColor: canvas_.SetTextColour(MetafileCanvas::ColourRef(p.U32(0))); break;
        case kSetBkMode: canvas_.SetOpaqueBackground(p.U16(0) == 2); break;
        case kSetPolyFillMode: canvas_.SetWindingFill(p.U16(0) == 2); break;
        case kSetTextAlign: canvas_.SetTextAlign(p.U16(0)); break;
        case kSaveDc: canvas_.SaveState(); break;
        case kRestoreDc: canvas_.RestoreState(Signed(p, 0)); break;
        case kCreatePenIndirect: canvas_.CreateObject(MetafileCanvas::Pen{p.U16(0), double(Signed(p, 2)), MetafileCanvas::ColourRef(p.U32(6))}); break;
        case kCreateBrushIndirect: canvas_.CreateObject(MetafileCanvas::Brush{p.U16(0), MetafileCanvas::ColourRef(p.U32(2)), p.U16(6)}); break;
        case kCreateFontIndirect: canvas_.CreateObject(FontAt(p)); break;
        case kCreatePalette:
        case kCreatePatternBrush:
        case kDibCreatePatternBrush:
        case kCreateRegion: canvas_.CreateObject(MetafileCanvas::Unused{}); break;
        case kSelectObject: canvas_.SelectObject(p.U16(0)); break;
        case kDeleteObject: canvas_.DeleteObject(p.U16(0)); break;
        case kMoveTo: canvas_.MoveTo(PointAt(p, 0).transposed()); break;
        case kLineTo: canvas_.LineTo(PointAt(p, 0).transposed()); break;
        case kRectangle: canvas_.Rectangle(BoxAt(p, 0)); break;
        case kEllipse: canvas_.Ellipse(BoxAt(p, 0)); break;
        case kRoundRect: canvas_.RoundRectangle(BoxAt(p, 4), QSizeF(Signed(p, 2), Signed(p, 0))); break;
        case kPolygon: canvas_.Polygon(PointsAt(p, 2, p.U16(0))); break;
        case kPolyline: canvas_.Polyline(PointsAt(p, 2, p.U16(0))); break;
        case kPolyPolygon: canvas_.PolyPolygon(PolygonsAt(p)); break;
        case kTextOut: TextOut(p); break;
        case kExtTextOut: ExtTextOut(p); break;
        default: break;
        }
    }

private:
    static MetafileCanvas::Device Device(const Layout& layout) {
        MetafileCanvas::Device device;
        device.objectSlots = layout.objectSlots;
        return device;
    }

    QString Decoded(std::span<const uint8_t> bytes, int charset) {
        QString text;
        decoder_.Append(text, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        CodePage::FromCharset(charset, CodePage::kAnsi));
        return text;
    }

    // LOGFONT with 16-bit fields; the face name may be cut short by the record's end.
    MetafileCanvas::Font FontAt(const LittleEndianBytes& p) {
        MetafileCanvas::Font font{double(Signed(p, 0)), Signed(p, 8), p.U8(10) != 0, p.U8(11) != 0, p.U8(12) != 0, p.U8(13), {}};
        const std::span<const uint8_t> rest = p.From(18);
        const std::span<const uint8_t> field = rest.first(std::min<size_t>(rest.size(), 32));
        font.face = Decoded(field.first(size_t(std::find(field.begin(), field.end(), 0) - field.begin())), font.charset);
        return font;
    }

    // Length, the string padded to a whole word, then y and x.
    void TextOut(const LittleEndianBytes& p) {
        const uint16_t length = p.U16(0);
        const uint64_t position = 2 + (uint64_t(length) + 1) / 2 * 2;
        canvas_.Text(PointAt(p, position).transposed(), Decoded(p.Sub(2, length), canvas_.FontCharset()));
    }

    // y, x, length, options, a rectangle when the options ask for clipping or an opaque box, the string.
    void ExtTextOut(const LittleEndianBytes& p) {
        const uint16_t length = p.U16(4);
        const uint64_t text = (p.U16(6) & 0x0006) != 0 ? 16 : 8;
        canvas_.Text(PointAt(p, 0).transposed(), Decoded(p.Sub(text, length), canvas_.FontCharset()));
    }

    MetafileCanvas canvas_;
    TextDecoder decoder_;
};

}  // namespace

Layout Read(std::span<const uint8_t> bytes) {
    const LittleEndianBytes data(bytes);
    const bool placeable = data.Has(0, 4) && data.U32(0) == kPlaceableKey;
    Layout layout;
    size_t header = 0;
    if (placeable) {
        CheckPlaceableHeader(data);
        const int left = Signed(data, 6);
        const int top = Signed(data, 8);
        layout.frame = QRect(left, top, Signed(data, 10) - left, Signed(data, 12) - top);
        layout.pixels = QSize(PixelsAt96Dpi(layout.frame.width(), data.U16(14)), PixelsAt96Dpi(layout.frame.height(), data.U16(14)));
        header = kPlaceableHeaderBytes;
    }
    CheckMetafileHeader(data, header);
    layout.objectSlots = data.U16(header + 10);
    layout.firstRecord = header + kHeaderBytes;
    WalkRecords(data, layout, placeable);
    return layout;
}

void Play(const Layout& layout, std::span<const uint8_t> bytes, QPainter& painter) {
    const LittleEndianBytes data(bytes);
    Player player(painter, layout);
    for (size_t offset = layout.firstRecord;;) {
        const Record record = RecordAt(data, offset);
        if (record.function == kEof) return;
        player.Play(record);
        offset += record.parameters.Size() + 6;
    }
}

}  // namespace WindowsMetafile
