/*
 * Sizes and draws Windows metafiles, which are a header followed by a list of records. Read checks
 * the headers, walks the records up to the end-of-file record and returns a Layout with the frame,
 * the pixel size and the place of the first record. Play takes that Layout with the same bytes,
 * walks the records again and hands each to a Player, which decodes its parameters and calls the
 * canvas. The canvas holds the drawing state and the object table from one record to the next, so
 * records must be played in file order. RecordAt frames the records for both walks.
 */
#include "platform/pictures/WindowsMetafile.h"

#include "platform/base/CodePage.h"
#include "platform/base/LittleEndianBytes.h"
#include "platform/pictures/MetafileBitmap.h"
#include "platform/pictures/MetafileCanvas.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace WindowsMetafile {
namespace {

// Stored low byte first, so the file begins with the bytes D7 CD C6 9A.
constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr size_t kPlaceableHeaderBytes = 22;
constexpr size_t kHeaderBytes = 18;
constexpr int kLargestSide = 1 << 24;

// The codes as they stand in the records. For the DIB codes the high byte also matters: Bitmap
// uses it to tell whether a record carries an image.
enum Function : uint16_t {
    kEof = 0x0000,
    kSaveDc = 0x001E,
    kCreatePalette = 0x00F7,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetRop2 = 0x0104,
    kSetPolyFillMode = 0x0106,
    kSetStretchBltMode = 0x0107,
    kSelectObject = 0x012D,
    kRestoreDc = 0x0127,
    kSelectClipRegion = 0x012C,
    kPaintRegion = 0x012B,
    kSetTextAlign = 0x012E,
    kDibCreatePatternBrush = 0x0142,
    kDeleteObject = 0x01F0,
    kCreatePatternBrush = 0x01F9,
    kSetBkColor = 0x0201,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kOffsetWindowOrg = 0x020F,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kOffsetClipRgn = 0x0220,
    kFillRegion = 0x0228,
    kCreatePenIndirect = 0x02FA,
    kCreateFontIndirect = 0x02FB,
    kCreateBrushIndirect = 0x02FC,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kScaleWindowExt = 0x0410,
    kExcludeClipRect = 0x0415,
    kIntersectClipRect = 0x0416,
    kEllipse = 0x0418,
    kRectangle = 0x041B,
    kSetPixel = 0x041F,
    kTextOut = 0x0521,
    kPolyPolygon = 0x0538,
    kRoundRect = 0x061C,
    kPatBlt = 0x061D,
    kCreateRegion = 0x06FF,
    kArc = 0x0817,
    kPie = 0x081A,
    kChord = 0x0830,
    kDibBitBlt = 0x0940,
    kExtTextOut = 0x0A32,
    kDibStretchBlt = 0x0B41,
    kSetDibToDev = 0x0D33,
    kStretchDib = 0x0F43,
};

constexpr int kLongestStandardSide = 1024;
constexpr uint16_t kDibPaletteColours = 1;  // DIB_PAL_COLORS: the colour table indexes a palette we do not keep

// Coordinates are two's complement words: 0xFFFF reads as -1, not 65535.
int16_t Signed(const LittleEndianBytes& data, uint64_t offset) { return static_cast<int16_t>(data.U16(offset)); }

// One record: its function and its parameters (the 16-bit words after the six-byte record header).
struct Record {
    uint16_t function;
    LittleEndianBytes parameters;
};

// The stored size counts 16-bit words and includes the header, so 3 words is the smallest record
// and has no parameters. Refusing less keeps bytes - 6 from wrapping and makes both walks advance
// on every step; a size of 0 would hold them in place forever. The product is 64 bits wide because
// 0x80000000 words doubled would be 0 in 32.
Record RecordAt(const LittleEndianBytes& data, size_t offset) {
    const uint64_t bytes = uint64_t(data.U32(offset)) * 2;
    if (bytes < 6) throw MalformedBytes("metafile record shorter than its header");
    return {data.U16(offset + 4), LittleEndianBytes(data.Sub(offset + 6, bytes - 6))};
}

// The word at byte 20 must equal the exclusive or of the ten words before it. Zero units per inch
// is refused here because PixelsAt96Dpi divides by that number.
void CheckPlaceableHeader(const LittleEndianBytes& data) {
    uint16_t checksum = 0;
    for (uint64_t word = 0; word < 10; ++word) checksum ^= data.U16(word * 2);
    if (checksum != data.U16(20)) throw MalformedBytes("placeable header checksum");
    if (data.U16(14) == 0) throw MalformedBytes("placeable header without units per inch");
}

// The header gives its own length as 9 words, which are the 18 bytes of kHeaderBytes that Read
// skips to reach the first record.
void CheckMetafileHeader(const LittleEndianBytes& data, size_t offset) {
    const uint16_t type = data.U16(offset);
    const uint16_t version = data.U16(offset + 4);
    if ((type != 1 && type != 2) || data.U16(offset + 2) != 9 || (version != 0x0100 && version != 0x0300))
        throw MalformedBytes("not a metafile header");
}

// Adding half the divisor rounds to the nearest pixel: 1000 units at 1440 per inch give (96000 +
// 720) / 1440 = 67. The sign is dropped, so a frame whose right edge lies left of its left edge
// still gets a positive size.
int PixelsAt96Dpi(int logical, int unitsPerInch) {
    const int64_t pixels = (int64_t(std::abs(logical)) * 96 + unitsPerInch / 2) / unitsPerInch;
    if (pixels > kLargestSide) throw MalformedBytes("metafile larger than any picture");
    return int(pixels);
}

// A standard metafile has no size of its own. Its window is taken as the picture: in a metric or
// English mapping mode at its physical size on a 96 pixels per inch screen; otherwise one logical
// unit to a pixel, as when Windows plays it with no mapping of its own, shrunk evenly so that its
// longer side stays within kLongestStandardSide (writers often choose fine units such as twips).
QSize StandardPixels(QSize extent, int mapMode) {
    // With units of 0.01 mm, an extent of 2540 is 25.4 mm and becomes 96 pixels. Without a
    // physical unit, 6000 by 3000 is scaled by 1024 / 6000 to 1024 by 512, while 300 by 200 stays
    // as it is.
    const double width = std::abs(extent.width()), height = std::abs(extent.height());
    double scale = 1;
    if (const double millimetres = MetafileMapping::MillimetresPerUnit(mapMode); millimetres > 0)
        scale = millimetres * 96 / 25.4;
    else if (const double longer = std::max(width, height); longer > kLongestStandardSide)
        scale = kLongestStandardSide / longer;
    // At least one pixel is kept on each side, so a very flat drawing does not round away to
    // nothing.
    return QSize(std::max(1, int(std::lround(width * scale))), std::max(1, int(std::lround(height * scale))));
}

// Walks the records to the end-of-file record; a standard metafile takes its frame from the first
// window origin and extent they set, and the mapping mode set before that extent.
void WalkRecords(const LittleEndianBytes& data, Layout& layout, bool placeable) {
    // Only the first origin and the first extent count; later ones are part of the drawing and are
    // applied in Player::Play. A placeable file already has its frame from its header, so for it
    // this walk merely checks the framing.
    bool originSet = false;
    bool extentSet = false;
    int mapMode = 1;
    for (size_t offset = layout.firstRecord;;) {
        const Record record = RecordAt(data, offset);
        if (record.function == kEof) return;
        if (!placeable && record.function == kSetMapMode && !extentSet) mapMode = record.parameters.U16(0);
        if (!placeable && record.function == kSetWindowOrg && !originSet) {
            layout.frame.moveTopLeft(QPoint(Signed(record.parameters, 2), Signed(record.parameters, 0)));
            originSet = true;
        }
        if (!placeable && record.function == kSetWindowExt && !extentSet) {
            layout.frame.setSize(QSize(Signed(record.parameters, 2), Signed(record.parameters, 0)));
            // A zero extent leaves pixels unset, yet it still counts as the first one, so a later
            // extent does not replace it.
            if (layout.frame.width() != 0 && layout.frame.height() != 0)
                layout.pixels = StandardPixels(layout.frame.size(), mapMode);
            extentSet = true;
        }
        // Adds back the six header bytes that RecordAt took off, which gives the start of the next
        // record.
        offset += record.parameters.Size() + 6;
    }
}

// Takes the first word as x. Many records store y first, and their callers swap the two with
// transposed().
QPointF PointAt(const LittleEndianBytes& parameters, uint64_t offset) {
    return QPointF(Signed(parameters, offset), Signed(parameters, offset + 2));
}

// Rectangles are stored bottom, right, top, left.
QRectF BoxAt(const LittleEndianBytes& parameters, uint64_t offset) {
    // The words 10, 20, 1, 2 give left 2, top 1, right 20 and bottom 10. The corners are not put
    // in order here.
    return QRectF(QPointF(Signed(parameters, offset + 6), Signed(parameters, offset + 4)),
                  QPointF(Signed(parameters, offset + 2), Signed(parameters, offset)));
}

QPolygonF PointsAt(const LittleEndianBytes& parameters, uint64_t offset, uint64_t count) {
    // Called for its bounds check alone: a count larger than the record can hold fails here,
    // before memory is reserved for the points.
    parameters.Sub(offset, count * 4);
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i) points.append(PointAt(parameters, offset + i * 4));
    return points;
}

// The number of polygons comes first, then the point count of each, then all points in one run.
// For two polygons of 3 and 4 points, the first starts at byte 2 + 2 * 2 = 6 and the second at 6 +
// 3 * 4 = 18.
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

// CreateRegion's object: a header with the bounds, then scans, each a count of x values, its top and
// bottom, that many x values (left and right of each interval) and the count again.
MetafileRegion RegionAt(const LittleEndianBytes& p) {
    const uint16_t scans = p.U16(10);
    MetafileRegion region;
    // With winding fill, rectangles that overlap add up; under the odd-even rule their common part
    // would become a hole.
    region.area.setFillRule(Qt::WindingFill);
    uint64_t at = 22;
    for (uint16_t scan = 0; scan < scans; ++scan) {
        const uint16_t values = p.U16(at);
        const double top = Signed(p, at + 2), bottom = Signed(p, at + 4);
        // Takes the x values in pairs; an odd one left at the end is ignored.
        for (uint16_t i = 0; i + 1 < values; i += 2) {
            const double left = Signed(p, at + 6 + uint64_t(i) * 2), right = Signed(p, at + 8 + uint64_t(i) * 2);
            region.area.addRect(QRectF(QPointF(left, top), QPointF(right, bottom)).normalized());
        }
        // A scan's fixed part is four words: the count, top, bottom and the repeated count. With
        // two x values it takes 8 + 4 = 12 bytes.
        at += 8 + uint64_t(values) * 2;
    }
    return region;
}

// Carries out the records of one playback. The canvas, the text decoder and the bitmap budget live
// as long as the player, so their state runs on from record to record.
class Player {
public:
    Player(QPainter& painter, const Layout& layout) : canvas_(painter, Device(layout)) {
        // The frame fills the picture whatever mapping mode the records ask for, as when Windows
        // plays a metafile picture into a rectangle.
        canvas_.Mapping().SetMapMode(8);
        // With a frame of 2000 by 1000 units and 200 by 100 pixels, ten units make one pixel. This
        // is just the starting state: window records met during playback change the origin and
        // extent again.
        canvas_.Mapping().SetViewportExtent(QSizeF(layout.pixels));
        canvas_.Mapping().SetWindowOrigin(layout.frame.topLeft());
        canvas_.Mapping().SetWindowExtent(QSizeF(layout.frame.size()));
    }

    // Parameters are stored last argument first, which is why y comes before x and height before
    // width in most cases below. Offsets are in bytes from the start of the parameters.
    void Play(const Record& record) {
        const LittleEndianBytes& p = record.parameters;
        switch (record.function) {
        case kSetWindowOrg: canvas_.Mapping().SetWindowOrigin(PointAt(p, 0).transposed()); break;
        case kSetWindowExt: canvas_.Mapping().SetWindowExtent(QSizeF(Signed(p, 2), Signed(p, 0))); break;
        case kOffsetWindowOrg: canvas_.Mapping().OffsetWindowOrigin(PointAt(p, 0).transposed()); break;
        case kScaleWindowExt:
            // Read back to front, these are the multiplier and divisor for x, then those for y.
            canvas_.Mapping().ScaleWindowExtent(Signed(p, 6), Signed(p, 4), Signed(p, 2), Signed(p, 0));
            break;
        case kSetBkColor: canvas_.SetBackgroundColour(MetafileStyle::ColourRef(p.U32(0))); break;
        case kSetTextColor: canvas_.SetTextColour(MetafileStyle::ColourRef(p.U32(0))); break;
        // Mode 2 is opaque; any other value leaves the background transparent.
        case kSetBkMode: canvas_.SetOpaqueBackground(p.U16(0) == 2); break;
        case kSetPolyFillMode: canvas_.SetWindingFill(p.U16(0) == 2); break;
        case kSetRop2: canvas_.SetRop2(p.U16(0)); break;
        case kSetStretchBltMode: canvas_.SetStretchMode(p.U16(0)); break;
        case kSetTextAlign: canvas_.SetTextAlign(p.U16(0)); break;
        case kSaveDc: canvas_.SaveState(); break;
        // Signed because a negative number counts back from the latest saved state, -1 being the
        // last one saved, while a positive one names a certain state.
        case kRestoreDc: canvas_.RestoreState(Signed(p, 0)); break;
        case kCreatePenIndirect:
            canvas_.Objects().Create(
                MetafilePen{p.U16(0), double(Signed(p, 2)), MetafileStyle::ColourRef(p.U32(6)), {}});
            break;
        case kCreateBrushIndirect:
            canvas_.Objects().Create(MetafileBrush{p.U16(0), MetafileStyle::ColourRef(p.U32(2)), p.U16(6), {}});
            break;
        case kCreateFontIndirect: canvas_.Objects().Create(FontAt(p)); break;
        case kCreateRegion: canvas_.Objects().Create(RegionAt(p)); break;
        case kDibCreatePatternBrush: canvas_.Objects().Create(PatternBrushAt(p)); break;
        // Neither kind is drawn, but each must still take a slot: later records name objects by
        // slot number, and a skipped creation would shift the objects that follow.
        case kCreatePalette:
        case kCreatePatternBrush: canvas_.Objects().Create(MetafileUnused{}); break;
        case kSelectObject: canvas_.SelectObject(p.U16(0)); break;
        case kDeleteObject: canvas_.Objects().Delete(p.U16(0)); break;
        case kSelectClipRegion: SelectClipRegion(p.U16(0)); break;
        case kIntersectClipRect: canvas_.IntersectClipRect(BoxAt(p, 0)); break;
        case kExcludeClipRect: canvas_.ExcludeClipRect(BoxAt(p, 0)); break;
        case kOffsetClipRgn: canvas_.OffsetClip(PointAt(p, 0).transposed()); break;
        case kFillRegion:
            // The region and the brush are named by slot. If either slot does not hold an object
            // of that kind, the record draws nothing.
            if (const auto region = canvas_.Objects().RegionAt(p.U16(0)); region) {
                if (const auto brush = canvas_.Objects().BrushAt(p.U16(2)); brush)
                    canvas_.FillRegion(region->area, true, brush);
            }
            break;
        case kPaintRegion:
            if (const auto region = canvas_.Objects().RegionAt(p.U16(0)); region)
                canvas_.FillRegion(region->area, true, std::nullopt);
            break;
        case kMoveTo: canvas_.MoveTo(PointAt(p, 0).transposed()); break;
        case kLineTo: canvas_.LineTo(PointAt(p, 0).transposed()); break;
        // The colour takes the first four bytes, so the point starts at byte 4.
        case kSetPixel: canvas_.SetPixel(PointAt(p, 4).transposed(), MetafileStyle::ColourRef(p.U32(0))); break;
        case kRectangle: canvas_.Rectangle(BoxAt(p, 0)); break;
        case kEllipse: canvas_.Ellipse(BoxAt(p, 0)); break;
        // The corner's height and width come first, then the box.
        case kRoundRect: canvas_.RoundRectangle(BoxAt(p, 4), QSizeF(Signed(p, 2), Signed(p, 0))); break;
        // Arcs: the end point, the start point (each y, x), then the box.
        case kArc: canvas_.Arc(BoxAt(p, 8), PointAt(p, 4).transposed(), PointAt(p, 0).transposed()); break;
        case kChord: canvas_.Chord(BoxAt(p, 8), PointAt(p, 4).transposed(), PointAt(p, 0).transposed()); break;
        case kPie: canvas_.Pie(BoxAt(p, 8), PointAt(p, 4).transposed(), PointAt(p, 0).transposed()); break;
        case kPolygon: canvas_.Polygon(PointsAt(p, 2, p.U16(0))); break;
        case kPolyline: canvas_.Polyline(PointsAt(p, 2, p.U16(0))); break;
        case kPolyPolygon: canvas_.PolyPolygon(PolygonsAt(p)); break;
        case kTextOut: TextOut(p); break;
        case kExtTextOut: ExtTextOut(p); break;
        case kPatBlt:
            // A pattern fill has no source, so the canvas gets a null image and the raster
            // operation alone, with x, y, width and height read from the back.
            canvas_.Blit(QRectF(Signed(p, 10), Signed(p, 8), Signed(p, 6), Signed(p, 4)), QImage(), QRectF(), p.U32(0));
            break;
        case kDibBitBlt:
        case kDibStretchBlt:
        case kStretchDib:
        case kSetDibToDev: Bitmap(record); break;
        // Other records are passed over. Map mode records end here too, which keeps the mapping
        // set in the constructor.
        default: break;
        }
    }

private:
    static MetafileCanvas::Device Device(const Layout& layout) {
        MetafileCanvas::Device device;
        device.objectSlots = layout.objectSlots;
        device.picture = QRectF(QPointF(0, 0), QSizeF(layout.pixels));
        return device;
    }

    QString Decoded(std::span<const uint8_t> bytes, int charset) {
        QString text;
        decoder_.Append(text, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        CodePage::FromCharset(charset, CodePage::kAnsi));
        return text;
    }

    // LOGFONT with 16-bit fields; the face name may be cut short by the record's end.
    MetafileFont FontAt(const LittleEndianBytes& p) {
        MetafileFont font;
        // The words at 2 and 6, width and orientation, are not used.
        font.height = Signed(p, 0);
        font.escapement = Signed(p, 4);
        font.weight = Signed(p, 8);
        font.italic = p.U8(10) != 0;
        font.underline = p.U8(11) != 0;
        font.strikeOut = p.U8(12) != 0;
        font.charset = p.U8(13);
        const std::span<const uint8_t> rest = p.From(18);
        const std::span<const uint8_t> field = rest.first(std::min<size_t>(rest.size(), 32));
        // The name ends at the first zero byte, or after 32 bytes or the end of the record if
        // there is none. The charset has to be read before this, since it selects the code page
        // for the name.
        font.face =
            Decoded(field.first(size_t(std::find(field.begin(), field.end(), 0) - field.begin())), font.charset);
        return font;
    }

    // The brush's style and colour usage, then a packed DIB. A bitmap the DIB reader refuses gives a
    // plain black brush, as Windows fails to create the pattern.
    MetafileBrush PatternBrushAt(const LittleEndianBytes& p) {
        MetafileBrush brush{6, Qt::black, 0, {}};
        // Colours given as palette indices cannot be resolved, so the brush goes back without a
        // pattern and the DIB is not read.
        if (p.U16(2) == kDibPaletteColours) return brush;
        try {
            brush.pattern = MetafileBitmap::ReadPacked(p.From(4), budget_);
        } catch (const MalformedBytes&) {
            // Catching the error here lets playback go on, and the brush still takes its slot in
            // the object table.
            brush.style = 0;
        }
        return brush;
    }

    void SelectClipRegion(uint16_t slot) {
        // If the slot holds no region, the clipping stays as it was.
        if (const auto region = canvas_.Objects().RegionAt(slot); region)
            canvas_.SelectClipRegion(region->area, MetafileCanvas::kCopy, true);
    }

    // Length, the string padded to a whole word, then y and x.
    void TextOut(const LittleEndianBytes& p) {
        const uint16_t length = p.U16(0);
        // A string of 5 bytes takes 6, so the position is at byte 8; one of 4 bytes needs no
        // padding and the position is at byte 6.
        const uint64_t position = 2 + (uint64_t(length) + 1) / 2 * 2;
        canvas_.Text(PointAt(p, position).transposed(), Decoded(p.Sub(2, length), canvas_.FontCharset()));
    }

    // y, x, length, options, a rectangle when the options ask for clipping or an opaque box, the
    // string padded to a whole word, then, if the record goes on, the advance of each character.
    void ExtTextOut(const LittleEndianBytes& p) {
        const uint16_t length = p.U16(4);
        const uint16_t options = p.U16(6);
        // Bit 2 asks for an opaque box and bit 4 for clipping. Either one puts four words of
        // rectangle at byte 8 and moves the string from byte 8 to byte 16.
        const bool hasRectangle = (options & 0x0006) != 0;
        const uint64_t text = hasRectangle ? 16 : 8;
        MetafileCanvas::TextLayout layout;
        layout.options = options;
        if (hasRectangle)
            layout.rectangle = QRectF(QPointF(Signed(p, 8), Signed(p, 10)), QPointF(Signed(p, 12), Signed(p, 14)));
        const QString decoded = Decoded(p.Sub(text, length), canvas_.FontCharset());
        const uint64_t advances = text + (uint64_t(length) + 1) / 2 * 2;
        // With a rectangle and 3 characters, the advances start at 16 + 4 = 20 and need 6 bytes.
        // There is one for each byte of the string, so they are dropped when decoding gives a
        // different number of characters, as with double-byte charsets.
        if (p.Has(advances, uint64_t(length) * 2) && decoded.size() == length)
            for (uint16_t i = 0; i < length; ++i) layout.advances.push_back(Signed(p, advances + uint64_t(i) * 2));
        canvas_.Text(PointAt(p, 0).transposed(), decoded, layout);
    }

    // The DIB records, with or without a bitmap (without one they are raster operations on the
    // target alone and carry an extra reserved word).
    void Bitmap(const Record& record) {
        const LittleEndianBytes& p = record.parameters;
        // Without an image the record's size in words is the high byte of its code plus 3. For
        // kDibBitBlt that is 9 + 3 = 12 words, or 18 bytes of parameters after the header; any
        // other size means that a DIB follows.
        const bool hasBitmap = (p.Size() + 6) / 2 != uint64_t(record.function >> 8) + 3;
        const auto image = [&](uint64_t at, bool* bottomUp) {
            try {
                return MetafileBitmap::ReadPacked(p.From(at), budget_, bottomUp);
            } catch (const MalformedBytes&) {
                // A refused DIB becomes a null image, so one bad bitmap does not end the playback.
                return QImage();
            }
        };
        bool bottomUp = false;
        switch (record.function) {
        case kDibBitBlt: {
            // The reserved word sits before the target, so the target's height is at byte 8 with
            // an image and at byte 10 without one. The DIB follows the target's x at byte 14 and
            // so starts at byte 16.
            const uint64_t at = hasBitmap ? 4 : 6;
            const QRectF target(Signed(p, at + 10), Signed(p, at + 8), Signed(p, at + 6), Signed(p, at + 4));
            // This record has no source size of its own; the target's is used.
            const QRectF source(Signed(p, at + 2), Signed(p, at), target.width(), target.height());
            canvas_.Blit(target, hasBitmap ? image(16, nullptr) : QImage(), source, p.U32(0));
            break;
        }
        case kDibStretchBlt: {
            // The layout is that of kDibBitBlt with a source width and height added, so the DIB
            // starts four bytes later, at byte 20.
            const uint64_t at = hasBitmap ? 4 : 6;
            const QRectF target(Signed(p, at + 14), Signed(p, at + 12), Signed(p, at + 10), Signed(p, at + 8));
            const QRectF source(Signed(p, at + 6), Signed(p, at + 4), Signed(p, at + 2), Signed(p, at));
            canvas_.Blit(target, hasBitmap ? image(at + 16, nullptr) : QImage(), source, p.U32(0));
            break;
        }
        case kStretchDib: {
            if (p.U16(4) == kDibPaletteColours) break;
            // The image must be read before SourceRect is called, because reading it sets
            // bottomUp.
            const QImage bitmap = image(22, &bottomUp);
            const QRectF target(Signed(p, 20), Signed(p, 18), Signed(p, 16), Signed(p, 14));
            canvas_.Blit(target, bitmap,
                         SourceRect(bitmap, bottomUp, Signed(p, 12), Signed(p, 10), Signed(p, 8), Signed(p, 6)),
                         p.U32(0));
            break;
        }
        case kSetDibToDev: {
            if (p.U16(0) == kDibPaletteColours) break;
            const QImage bitmap = image(18, &bottomUp);
            // Stops here because, without an image, there is no raster operation that could apply
            // to the target alone.
            if (bitmap.isNull()) break;
            const QRectF source =
                SourceRect(bitmap, bottomUp, Signed(p, 8), Signed(p, 6), Signed(p, 12), Signed(p, 10));
            // The position is in logical units, but the size is that of the source in pixels. The
            // record stores no raster operation, so a plain copy, 0x00CC0020, is passed.
            canvas_.Blit(canvas_.DeviceSizedRect(QPointF(Signed(p, 16), Signed(p, 14)), source.size()), bitmap, source,
                         0x00CC0020);
            break;
        }
        default: break;
        }
    }

    // The source rectangle of a bottom-up bitmap counts its rows from the bottom.
    static QRectF SourceRect(const QImage& bitmap, bool bottomUp, int x, int y, int width, int height) {
        // In a bitmap 100 rows high, a source 20 rows high at y 10 from the bottom has its top at
        // 100 - 10 - 20 = 70.
        const double top = bottomUp && !bitmap.isNull() ? bitmap.height() - y - height : y;
        return QRectF(x, top, width, height);
    }

    MetafileCanvas canvas_;
    TextDecoder decoder_;
    // One budget is shared by all pattern brushes and bitmaps of a playback, rather than a new one
    // for each record.
    MetafileBitmap::Budget budget_;
};

}  // namespace

Layout Read(std::span<const uint8_t> bytes) {
    const LittleEndianBytes data(bytes);
    // The length is tested first, so data shorter than four bytes is treated as a standard file
    // and is left to the header check.
    const bool placeable = data.Has(0, 4) && data.U32(0) == kPlaceableKey;
    Layout layout;
    size_t header = 0;
    if (placeable) {
        CheckPlaceableHeader(data);
        const int left = Signed(data, 6);
        const int top = Signed(data, 8);
        // Built from a width and height, since QRect counts a right edge given as a corner as part
        // of the rectangle. Edges at 100 and 1540 give 1440 units, which at 1440 per inch are 96
        // pixels.
        layout.frame = QRect(left, top, Signed(data, 10) - left, Signed(data, 12) - top);
        layout.pixels = QSize(PixelsAt96Dpi(layout.frame.width(), data.U16(14)),
                              PixelsAt96Dpi(layout.frame.height(), data.U16(14)));
        header = kPlaceableHeaderBytes;
    }
    CheckMetafileHeader(data, header);
    layout.objectSlots = data.U16(header + 10);
    layout.firstRecord = header + kHeaderBytes;
    // Comes last because it starts at firstRecord. It also finds broken framing before anything is
    // drawn.
    WalkRecords(data, layout, placeable);
    return layout;
}

// The bytes must be those the layout was read from, since playback starts at its firstRecord. Read
// checks the framing but not the contents of each record, so an exception can still come midway,
// after earlier records have been played.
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
