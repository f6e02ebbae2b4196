/*
 * Turns metafile records, one at a time, into calls on a MetafileCanvas. Play chooses the action
 * by record type, and the helpers read fields at fixed offsets from the record's start, where type
 * and size take the first 8 bytes. Mapping, objects, path, clip and text settings live in the
 * canvas and carry over from record to record, so records must be played in file order. Lists are
 * checked against the record's length before memory is reserved for them. Bitmap reads share one
 * budget, and 8-bit text depends on the font selected at that moment.
 */
#include "platform/pictures/EnhancedMetafilePlayer.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <string_view>
#include <vector>

namespace EnhancedMetafile {
namespace {

// This bit in a handle marks a stock object's number; without it the handle is a slot in the
// metafile's own object table.
constexpr uint32_t kStockObject = 0x80000000;
// Regions with more rectangles than this clip to their bounds: combining many thousands of
// rectangles would cost far more than the drawing they guard.
constexpr uint64_t kMostRegionRectangles = 1000;
constexpr uint32_t kGlyphIndexes = 0x10;    // ETO_GLYPH_INDEX: the string holds glyphs of the font, not characters
constexpr uint32_t kAdvancePairs = 0x2000;  // ETO_PDY: the advances come as x, y pairs
constexpr uint32_t kDibPaletteColours = 1;  // DIB_PAL_COLORS: the colour table indexes a palette we do not keep

// clang-format off
enum RecordType : uint32_t {
    // The values are the type numbers stored in the file. Types not listed here, such as the
    // header record (1), reach the default case of Play and are skipped.
    kPolyBezier = 2, kPolygon = 3, kPolyline = 4, kPolyBezierTo = 5, kPolylineTo = 6, kPolyPolyline = 7, kPolyPolygon = 8,
    kSetWindowExtEx = 9, kSetWindowOrgEx = 10, kSetViewportExtEx = 11, kSetViewportOrgEx = 12,
    kSetPixelV = 15, kSetMapMode = 17, kSetBkMode = 18, kSetPolyFillMode = 19, kSetRop2 = 20, kSetStretchBltMode = 21, kSetTextAlign = 22,
    kSetTextColor = 24, kSetBkColor = 25, kOffsetClipRgn = 26, kMoveToEx = 27, kExcludeClipRect = 29, kIntersectClipRect = 30,
    kScaleViewportExtEx = 31, kScaleWindowExtEx = 32, kSaveDc = 33, kRestoreDc = 34, kSetWorldTransform = 35,
    kModifyWorldTransform = 36, kSelectObject = 37, kCreatePen = 38, kCreateBrushIndirect = 39, kDeleteObject = 40,
    kAngleArc = 41, kEllipse = 42, kRectangle = 43, kRoundRect = 44, kArc = 45, kChord = 46, kPie = 47,
    kCreatePalette = 49, kLineTo = 54, kArcTo = 55, kPolyDraw = 56, kSetArcDirection = 57,
    kBeginPath = 59, kEndPath = 60, kCloseFigure = 61, kFillPath = 62, kStrokeAndFillPath = 63, kStrokePath = 64,
    kFlattenPath = 65, kWidenPath = 66, kSelectClipPath = 67, kAbortPath = 68,
    kFillRgn = 71, kPaintRgn = 74, kExtSelectClipRgn = 75, kBitBlt = 76, kStretchBlt = 77,
    kSetDiBitsToDevice = 80, kStretchDiBits = 81, kExtCreateFontIndirectW = 82, kExtTextOutA = 83, kExtTextOutW = 84,
    kPolyBezier16 = 85, kPolygon16 = 86, kPolyline16 = 87, kPolyBezierTo16 = 88, kPolylineTo16 = 89,
    kPolyPolyline16 = 90, kPolyPolygon16 = 91, kPolyDraw16 = 92, kCreateMonoBrush = 93, kCreateDibPatternBrushPt = 94,
    kExtCreatePen = 95, kSmallTextOut = 108, kAlphaBlend = 114, kTransparentBlt = 116, kGradientFill = 118,
};
// clang-format on

QRectF BoxAt(const LittleEndianBytes& data, uint64_t offset) {
    // Corners are kept as doubles, so a width spanning the whole 32-bit range does not overflow.
    return QRectF(QPointF(data.I32(offset), data.I32(offset + 4)),
                  QPointF(data.I32(offset + 8), data.I32(offset + 12)));
}

QPointF PointAt(const LittleEndianBytes& data, uint64_t offset) {
    return QPointF(data.I32(offset), data.I32(offset + 4));
}

QPointF SmallPointAt(const LittleEndianBytes& data, uint64_t offset) {
    // The 16-bit forms are signed: without the cast a stored 0xFFFF would land at 65535 instead of
    // -1.
    return QPointF(int16_t(data.U16(offset)), int16_t(data.U16(offset + 2)));
}

float FloatAt(const LittleEndianBytes& data, uint64_t offset) { return std::bit_cast<float>(data.U32(offset)); }

QTransform TransformAt(const LittleEndianBytes& data, uint64_t offset) {
    // The file stores the two matrix rows and then the translation, the order this QTransform
    // constructor takes.
    return QTransform(FloatAt(data, offset), FloatAt(data, offset + 4), FloatAt(data, offset + 8),
                      FloatAt(data, offset + 12), FloatAt(data, offset + 16), FloatAt(data, offset + 20));
}

QPolygonF PointsAt(const LittleEndianBytes& record, uint64_t offset, uint64_t count, bool small) {
    const uint64_t step = small ? 4 : 8;
    // Called only for its range check: a count the record cannot hold fails here, before reserve
    // asks for memory. The count comes from a 32-bit field, so the product cannot overflow 64
    // bits.
    record.Sub(offset, count * step);
    QPolygonF points;
    points.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i)
        points.append(small ? SmallPointAt(record, offset + i * step) : PointAt(record, offset + i * step));
    return points;
}

// Bounds and a point count, then the points.
QPolygonF PolyAt(const LittleEndianBytes& record, bool small) { return PointsAt(record, 28, record.U32(24), small); }

// Bounds, polygon count, point count, the count of each polygon, then all points.
std::vector<QPolygonF> PolygonsAt(const LittleEndianBytes& record, bool small) {
    const uint64_t count = record.U32(24);
    // Checks the table of counts as a whole before any of it is read.
    record.Sub(32, count * 4);
    std::vector<QPolygonF> polygons;
    // The points of all polygons lie back to back after the counts. With two polygons of 3 and 4
    // small points, the counts are at 32 and 36, the first points at 40 and the second polygon's
    // at 52.
    uint64_t offset = 32 + count * 4;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t points = record.U32(32 + i * 4);
        // Each polygon is checked by its own count; the total stored at offset 28 is not used.
        polygons.push_back(PointsAt(record, offset, points, small));
        offset += points * (small ? 4 : 8);
    }
    return polygons;
}

std::vector<uint8_t> PolyDrawTypes(const LittleEndianBytes& record, bool small) {
    const uint64_t count = record.U32(24);
    // One type byte per point follows the points: after 5 small points the types start at 28 + 20
    // = 48.
    const auto types = record.Sub(28 + count * (small ? 4 : 8), count);
    return std::vector<uint8_t>(types.begin(), types.end());
}

// RGNDATA: a 32-byte header (its size, type, rectangle count, bounds), then the rectangles.
QPainterPath RegionAt(const LittleEndianBytes& record, uint64_t offset, uint64_t size) {
    // From here on offsets count from the start of the region data, not of the record.
    const LittleEndianBytes data(record.Sub(offset, size));
    const uint64_t headerBytes = data.U32(0);
    const uint64_t count = data.U32(8);
    QPainterPath area;
    // Rectangles add up under the winding rule; with Qt's default odd-even rule an area covered
    // twice would become a hole.
    area.setFillRule(Qt::WindingFill);
    if (count > kMostRegionRectangles) {
        // Offset 16 is the bounding rectangle in the region header, so the list itself is not
        // read.
        area.addRect(BoxAt(data, 16).normalized());
        return area;
    }
    // The list starts where the header says it ends, and must fit in the region data as a whole.
    data.Sub(headerBytes, count * 16);
    for (uint64_t i = 0; i < count; ++i) area.addRect(BoxAt(data, headerBytes + i * 16).normalized());
    return area;
}

QString Utf16At(const LittleEndianBytes& r, uint64_t offset, uint64_t count) {
    r.Sub(offset, count * 2);
    QString text;
    text.reserve(qsizetype(count));
    for (uint64_t i = 0; i < count; ++i) text.append(QChar(r.U16(offset + i * 2)));
    return text;
}

// LOGFONTW: 32-bit sizes, escapement and weight, the flags and character set, a face of up to 32 characters.
MetafileFont FontAt(const LittleEndianBytes& r) {
    MetafileFont font;
    font.height = r.I32(12);
    font.escapement = r.I32(20);
    font.weight = r.I32(28);
    font.italic = r.U8(32) != 0;
    font.underline = r.U8(33) != 0;
    font.strikeOut = r.U8(34) != 0;
    font.charset = r.U8(35);
    // The face may be cut short by the end of the record: 60 bytes leave room for 10 characters.
    // The inner min turns a record under 40 bytes into 0 characters instead of letting the
    // unsigned subtraction wrap round.
    font.face = Utf16At(r, 40, std::min<uint64_t>(32, (r.Size() - std::min<uint64_t>(r.Size(), 40)) / 2));
    // The face ends at its first NUL; whatever fills the rest of the field is not part of the
    // name.
    if (const qsizetype end = font.face.indexOf(QChar(0)); end >= 0) font.face.truncate(end);
    return font;
}

// A geometric pen drawn with a null brush draws nothing.
MetafilePen ExtendedPenAt(const LittleEndianBytes& r) {
    // Style, width, brush style and colour sit at 28, 32, 36 and 40.
    MetafilePen pen{r.U32(28), double(r.U32(32)), MetafileStyle::ColourRef(r.U32(40)), {}};
    // Brush style 1 is BS_NULL, and 5 in the low four bits is PS_NULL. The other bits stay, so
    // 0x10000 becomes 0x10005. Done before the dash test, so such a pen reads no dashes.
    if (r.U32(36) == 1) pen.style = (pen.style & ~0x0Fu) | 5;
    // 7 is PS_USERSTYLE, the one line style for which the dash lengths from offset 52 are used.
    if ((pen.style & 0x0F) == 7) {
        const uint64_t entries = std::min<uint64_t>(r.U32(48), 16);  // Windows allows 16
        for (uint64_t i = 0; i < entries; ++i) pen.userDashes.push_back(r.U32(52 + 4 * i));
    }
    return pen;
}

QColor VertexColour(const LittleEndianBytes& r, uint64_t vertex) {
    // The high byte of each 16-bit channel is kept: 0xFF00 becomes 255 and 0x8000 becomes 128. The
    // alpha at vertex + 14 is not read.
    return QColor(r.U16(vertex + 8) >> 8, r.U16(vertex + 10) >> 8, r.U16(vertex + 12) >> 8);
}

}  // namespace

// The canvas is built from a Device, so a lambda called on the spot fills one in within the
// initialiser list. Its transform takes the reference device's pixels to the picture, and its
// picture rectangle starts at (0, 0).
Player::Player(QPainter& painter, const Layout& layout)
    : canvas_(painter, [&layout] {
          MetafileCanvas::Device device;
          device.toPainter = DeviceToPicture(layout);
          device.pixelsPerMillimetre = layout.pixelsPerMillimetre;
          device.objectSlots = layout.objectSlots;
          device.picture = QRectF(QPointF(0, 0), QSizeF(layout.pixels));
          return device;
      }()) {}

// Expects a view of exactly one record, so that the range checks in the helpers stop at that
// record's end. Parameters start at offset 8.
void Player::Play(const LittleEndianBytes& r) {
    switch (r.U32(0)) {
    case kSetWindowExtEx: canvas_.Mapping().SetWindowExtent(QSizeF(r.I32(8), r.I32(12))); break;
    case kSetWindowOrgEx: canvas_.Mapping().SetWindowOrigin(PointAt(r, 8)); break;
    case kSetViewportExtEx: canvas_.Mapping().SetViewportExtent(QSizeF(r.I32(8), r.I32(12))); break;
    case kSetViewportOrgEx: canvas_.Mapping().SetViewportOrigin(PointAt(r, 8)); break;
    case kScaleViewportExtEx: canvas_.Mapping().ScaleViewportExtent(r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
    case kScaleWindowExtEx: canvas_.Mapping().ScaleWindowExtent(r.I32(8), r.I32(12), r.I32(16), r.I32(20)); break;
    case kSetMapMode: canvas_.Mapping().SetMapMode(r.I32(8)); break;
    // In Win32 numbering 2 is OPAQUE here, WINDING for the polygon fill mode and AD_CLOCKWISE for
    // the arc direction; any other value selects the alternative.
    case kSetBkMode: canvas_.SetOpaqueBackground(r.U32(8) == 2); break;
    case kSetPolyFillMode: canvas_.SetWindingFill(r.U32(8) == 2); break;
    case kSetRop2: canvas_.SetRop2(r.I32(8)); break;
    case kSetStretchBltMode: canvas_.SetStretchMode(r.I32(8)); break;
    case kSetTextAlign: canvas_.SetTextAlign(int(r.U32(8) & 0xFFFF)); break;
    case kSetTextColor: canvas_.SetTextColour(MetafileStyle::ColourRef(r.U32(8))); break;
    case kSetBkColor: canvas_.SetBackgroundColour(MetafileStyle::ColourRef(r.U32(8))); break;
    case kSetArcDirection: canvas_.SetArcClockwise(r.U32(8) == 2); break;
    case kMoveToEx: canvas_.MoveTo(PointAt(r, 8)); break;
    case kLineTo: canvas_.LineTo(PointAt(r, 8)); break;
    case kSetPixelV: canvas_.SetPixel(PointAt(r, 8), MetafileStyle::ColourRef(r.U32(16))); break;
    case kSaveDc: canvas_.SaveState(); break;
    // Read as signed, since RestoreDC counts back with negative numbers: -1 is the latest saved
    // state.
    case kRestoreDc: canvas_.RestoreState(r.I32(8)); break;
    case kSetWorldTransform: canvas_.Mapping().SetWorldTransform(TransformAt(r, 8)); break;
    case kModifyWorldTransform: canvas_.Mapping().ModifyWorldTransform(TransformAt(r, 8), r.I32(32)); break;
    case kSelectObject: Select(r.U32(8)); break;
    case kDeleteObject: canvas_.Objects().Delete(r.U32(8)); break;
    case kCreatePen:
        // The width is the x of a stored point, whose y at offset 20 has no meaning for a pen;
        // that is why the colour follows at 24.
        canvas_.Objects().CreateAt(
            r.U32(8), MetafilePen{r.U32(12) & 0xFF, double(r.I32(16)), MetafileStyle::ColourRef(r.U32(24)), {}});
        break;
    case kExtCreatePen: canvas_.Objects().CreateAt(r.U32(8), ExtendedPenAt(r)); break;
    case kCreateBrushIndirect:
        canvas_.Objects().CreateAt(
            r.U32(8),
            MetafileBrush{int(r.U32(12) & 0xFF), MetafileStyle::ColourRef(r.U32(16)), int(r.U32(20) & 0xFF), {}});
        break;
    case kExtCreateFontIndirectW: canvas_.Objects().CreateAt(r.U32(8), FontAt(r)); break;
    // Palettes play no part in drawing here, but the placeholder fills the slot, so that the
    // handle names an object when a later record selects or deletes it.
    case kCreatePalette: canvas_.Objects().CreateAt(r.U32(8), MetafileUnused{}); break;
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt: PatternBrush(r); break;
    case kRectangle: canvas_.Rectangle(BoxAt(r, 8)); break;
    case kEllipse: canvas_.Ellipse(BoxAt(r, 8)); break;
    case kRoundRect: canvas_.RoundRectangle(BoxAt(r, 8), QSizeF(r.I32(24), r.I32(28))); break;
    // The arc records share one layout: the box of the ellipse, then the points that fix the start
    // and the end.
    case kArc: canvas_.Arc(BoxAt(r, 8), PointAt(r, 24), PointAt(r, 32)); break;
    case kArcTo: canvas_.ArcTo(BoxAt(r, 8), PointAt(r, 24), PointAt(r, 32)); break;
    case kChord: canvas_.Chord(BoxAt(r, 8), PointAt(r, 24), PointAt(r, 32)); break;
    case kPie: canvas_.Pie(BoxAt(r, 8), PointAt(r, 24), PointAt(r, 32)); break;
    // Centre and radius are integers, while the start angle and the sweep are stored as floats.
    case kAngleArc: canvas_.AngleArc(PointAt(r, 8), r.U32(16), FloatAt(r, 20), FloatAt(r, 24)); break;
    case kPolygon: canvas_.Polygon(PolyAt(r, false)); break;
    case kPolygon16: canvas_.Polygon(PolyAt(r, true)); break;
    case kPolyline: canvas_.Polyline(PolyAt(r, false)); break;
    case kPolyline16: canvas_.Polyline(PolyAt(r, true)); break;
    case kPolylineTo: canvas_.PolylineTo(PolyAt(r, false)); break;
    case kPolylineTo16: canvas_.PolylineTo(PolyAt(r, true)); break;
    case kPolyBezier: canvas_.PolyBezier(PolyAt(r, false)); break;
    case kPolyBezier16: canvas_.PolyBezier(PolyAt(r, true)); break;
    case kPolyBezierTo: canvas_.PolyBezierTo(PolyAt(r, false)); break;
    case kPolyBezierTo16: canvas_.PolyBezierTo(PolyAt(r, true)); break;
    case kPolyDraw: canvas_.PolyDraw(PolyAt(r, false), PolyDrawTypes(r, false)); break;
    case kPolyDraw16: canvas_.PolyDraw(PolyAt(r, true), PolyDrawTypes(r, true)); break;
    case kPolyPolygon: canvas_.PolyPolygon(PolygonsAt(r, false)); break;
    case kPolyPolygon16: canvas_.PolyPolygon(PolygonsAt(r, true)); break;
    case kPolyPolyline: canvas_.PolyPolyline(PolygonsAt(r, false)); break;
    case kPolyPolyline16: canvas_.PolyPolyline(PolygonsAt(r, true)); break;
    case kBeginPath: canvas_.BeginPath(); break;
    case kEndPath: canvas_.EndPath(); break;
    case kAbortPath: canvas_.AbortPath(); break;
    case kCloseFigure: canvas_.CloseFigure(); break;
    case kFillPath: canvas_.FillPath(); break;
    case kStrokePath: canvas_.StrokePath(); break;
    case kStrokeAndFillPath: canvas_.StrokeAndFillPath(); break;
    case kFlattenPath: break;  // curves are drawn as finely as the painter needs
    case kWidenPath: canvas_.WidenPath(); break;
    case kSelectClipPath: canvas_.SelectClipPath(r.I32(8)); break;
    case kIntersectClipRect: canvas_.IntersectClipRect(BoxAt(r, 8)); break;
    case kExcludeClipRect: canvas_.ExcludeClipRect(BoxAt(r, 8)); break;
    case kOffsetClipRgn: canvas_.OffsetClip(PointAt(r, 8)); break;
    case kExtSelectClipRgn: {
        const uint32_t size = r.U32(8);
        // A size of 0 means that no region is given, which in Windows removes the clip when the
        // mode is RGN_COPY. RegionAt must not run then, as there is no region header to read.
        canvas_.SelectClipRegion(size == 0 ? std::nullopt : std::optional(RegionAt(r, 16, size)), r.I32(12), false);
        break;
    }
    case kFillRgn: {
        const uint32_t handle = r.U32(28);
        // Looked up for every handle but used only when the stock bit is set: 0x80000004 gives
        // stock object 4, the black brush. A stock object of another kind, such as a pen, yields
        // no brush.
        const MetafileObject stock = MetafileStyle::StockObject(handle & ~kStockObject);
        const std::optional<MetafileBrush> brush =
            handle & kStockObject
                ? (std::holds_alternative<MetafileBrush>(stock) ? std::optional(std::get<MetafileBrush>(stock))
                                                                : std::nullopt)
                : canvas_.Objects().BrushAt(handle);
        // Without a brush nothing is filled. The empty optional must not be passed on, since that
        // is what kPaintRgn sends to paint with the selected brush.
        if (brush) canvas_.FillRegion(RegionAt(r, 32, r.U32(24)), false, brush);
        break;
    }
    case kPaintRgn: canvas_.FillRegion(RegionAt(r, 28, r.U32(24)), false, std::nullopt); break;
    case kBitBlt:
    case kStretchBlt:
    case kStretchDiBits:
    case kSetDiBitsToDevice:
    case kAlphaBlend:
    case kTransparentBlt: Bitmap(r); break;
    case kGradientFill: GradientFill(r); break;
    case kExtTextOutA:
    case kExtTextOutW: Text(r); break;
    case kSmallTextOut: SmallText(r); break;
    default: break;
    }
}

void Player::Select(uint32_t handle) {
    // 0x80000005 selects stock object 5, whereas plain 5 selects slot 5 of the metafile's table.
    if (handle & kStockObject) canvas_.SelectStockObject(handle & ~kStockObject);
    else canvas_.SelectObject(handle);
}

void Player::PatternBrush(const LittleEndianBytes& r) {
    MetafileBrush brush{6, Qt::black, 0, {}};  // BS_DIBPATTERNPT
    // With palette colours the pattern stays null, but the brush is still created, so that its
    // handle does not keep an earlier object or stay empty.
    if (r.U32(12) != kDibPaletteColours) brush.pattern = BitmapAt(r, 16, MetafileBitmap::Alpha::kIgnore);
    canvas_.Objects().CreateAt(r.U32(8), brush);
}

// The BITMAPINFO and the bits that four fields from infoField on locate in the record (offset and
// size of each). A bitmap the DIB reader refuses is left out, as Windows leaves out a blit that fails.
QImage Player::BitmapAt(const LittleEndianBytes& r, uint64_t infoField, MetafileBitmap::Alpha alpha) {
    const uint32_t infoSize = r.U32(infoField + 4);
    if (infoSize == 0) return {};
    // These range checks stand outside the try on purpose of effect: a bitmap lying outside the
    // record is an error for the caller, while one that lies inside but cannot be read only gives
    // a null image.
    const auto info = r.Sub(r.U32(infoField), infoSize);
    const auto bits = r.Sub(r.U32(infoField + 8), r.U32(infoField + 12));
    try {
        return MetafileBitmap::Read(info, bits, alpha, budget_);
    } catch (const MalformedBytes&) {
        return {};
    }
}

void Player::Bitmap(const LittleEndianBytes& r) {
    const uint32_t type = r.U32(0);
    // These two records carry a bare bitmap, with its info and bits located from offset 48 and the
    // colour usage at 64, unlike the blits handled further down.
    if (type == kStretchDiBits || type == kSetDiBitsToDevice) {
        const QPointF destination = PointAt(r, 24);
        const QRectF sourceFromBottom(r.I32(32), r.I32(36), r.I32(40), r.I32(44));
        if (r.U32(64) == kDibPaletteColours) return;
        const uint32_t infoSize = r.U32(52);
        bool bottomUp = true;
        QImage image;
        try {
            if (infoSize != 0)
                image = MetafileBitmap::Read(r.Sub(r.U32(48), infoSize), r.Sub(r.U32(56), r.U32(60)),
                                             MetafileBitmap::Alpha::kIgnore, budget_, &bottomUp);
        } catch (const MalformedBytes&) {
            return;
        }
        // The source rectangle of a bottom-up bitmap counts its rows from the bottom.
        QRectF source = sourceFromBottom;
        // Turns the row count round for an image whose top row comes first: in a bitmap 100 rows
        // high, a source 30 rows high starting at row 10 from the bottom has its top at 100 - 10 -
        // 30 = 60.
        if (bottomUp && !image.isNull())
            source.moveTop(image.height() - sourceFromBottom.top() - sourceFromBottom.height());
        if (type == kStretchDiBits) {
            // A null image is passed on too, because raster operations such as PATCOPY draw
            // without a source.
            canvas_.Blit(QRectF(destination, QSizeF(r.I32(72), r.I32(76))), image, source, r.U32(68));
        } else if (!image.isNull()) {
            // SetDIBitsToDevice has no target size and no raster operation: the target takes its
            // size from the source, in device pixels, and the operation is SRCCOPY (0x00CC0020).
            canvas_.Blit(canvas_.DeviceSizedRect(destination, source.size()), image, source, 0x00CC0020);
        }
        return;
    }
    // BitBlt, StretchBlt, AlphaBlend and TransparentBlt share their layout up to the source size.
    const QRectF target(r.I32(24), r.I32(28), r.I32(32), r.I32(36));
    const bool alphaBlend = type == kAlphaBlend;
    const uint32_t usage = r.U32(80);
    // Offset 40 holds four blend bytes in an AlphaBlend record but the raster operation or the
    // transparent colour in the others, so the type has to be tested before byte 43 means
    // anything.
    const bool perPixelAlpha = alphaBlend && r.U8(43) == 1;  // AC_SRC_ALPHA
    QImage image =
        usage == kDibPaletteColours
            ? QImage()
            : BitmapAt(r, 84, perPixelAlpha ? MetafileBitmap::Alpha::kPremultiplied : MetafileBitmap::Alpha::kIgnore);
    // A BitBlt does not scale and its record has no source size at 100 and 104, so the target's
    // size serves for both.
    const QSizeF sourceSize = type == kBitBlt ? QSizeF(target.size()) : QSizeF(r.I32(100), r.I32(104));
    const QRectF source(QPointF(r.I32(44), r.I32(48)), sourceSize);
    if (alphaBlend || type == kTransparentBlt) {
        // Blending and colour keying have nothing to draw without a source, unlike the plain blits
        // at the end.
        if (image.isNull()) return;
        if (type == kTransparentBlt)
            image = MetafileBitmap::WithoutColour(image, MetafileStyle::ColourRef(r.U32(40)).rgb());
        // Byte 42 is the constant opacity for the whole bitmap, 0 to 255: 128 gives about 0.5.
        canvas_.Blit(target, image, source, 0x00CC0020, alphaBlend ? r.U8(42) / 255.0 : 1.0);
        return;
    }
    // Offset 40 is the raster operation here. A null image goes through, as the operation may need
    // only the brush.
    canvas_.Blit(target, image, source, r.U32(40));
}

// Vertices (x, y and 16-bit red, green, blue, alpha), then rectangles (two vertex numbers) or
// triangles (three).
void Player::GradientFill(const LittleEndianBytes& r) {
    const uint64_t vertices = r.U32(24), shapes = r.U32(28);
    const uint32_t mode = r.U32(32);
    // Checks all vertices at once, so that below an index smaller than the vertex count is enough
    // to make a read valid.
    r.Sub(36, vertices * 16);
    // Shapes follow the 16-byte vertices: with two vertices they start at 36 + 32 = 68.
    const uint64_t shapeAt = 36 + vertices * 16;
    const auto vertex = [&](uint64_t index) { return 36 + index * 16; };
    // Modes 0 and 1 are rectangles shaded from left to right and from top to bottom; mode 2 is
    // triangles.
    if (mode <= 1) {
        r.Sub(shapeAt, shapes * 8);
        for (uint64_t i = 0; i < shapes; ++i) {
            const uint64_t from = r.U32(shapeAt + i * 8), to = r.U32(shapeAt + i * 8 + 4);
            // A vertex number out of range drops this rectangle only; the rest are still drawn.
            if (from >= vertices || to >= vertices) continue;
            canvas_.GradientRectangle(QRectF(PointAt(r, vertex(from)), PointAt(r, vertex(to))),
                                      VertexColour(r, vertex(from)), VertexColour(r, vertex(to)), mode == 1);
        }
    } else if (mode == 2) {
        r.Sub(shapeAt, shapes * 12);
        for (uint64_t i = 0; i < shapes; ++i) {
            QPolygonF corners;
            QColor colours[3];
            for (uint64_t corner = 0; corner < 3; ++corner) {
                const uint64_t index = r.U32(shapeAt + i * 12 + corner * 4);
                if (index >= vertices) break;
                corners.append(PointAt(r, vertex(index)));
                colours[corner] = VertexColour(r, vertex(index));
            }
            canvas_.GradientTriangle(corners, colours);
        }
    }
}

// Eight-bit characters in the code page of the selected font's character set.
QString Player::Decoded(std::span<const uint8_t> bytes) {
    QString text;
    // The length is passed explicitly, as the bytes have no terminating NUL. The character set
    // comes from the canvas at this moment, so the record that selects the font must have been
    // played before.
    decoder_.Append(text, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                    CodePage::FromCharset(canvas_.FontCharset(), CodePage::kAnsi));
    return text;
}

// EMRTEXT: reference point, character count, offset of the characters, options, rectangle, offset
// of the advances.
void Player::Text(const LittleEndianBytes& r) {
    const uint64_t count = r.U32(44);
    const uint64_t offset = r.U32(48);
    const uint32_t options = r.U32(52);
    // Glyph numbers have meaning only within the font they were made for and cannot be read as
    // characters, so the text is left out.
    if (options & kGlyphIndexes) return;
    QString text;
    if (r.U32(0) == kExtTextOutW) text = Utf16At(r, offset, count);
    else text = Decoded(r.Sub(offset, count));
    MetafileCanvas::TextLayout layout;
    layout.options = options;
    layout.rectangle = BoxAt(r, 56);
    // The file gives one advance for each stored character. In a double-byte code page 4 bytes may
    // decode to 2 characters; the advances would then fall on the wrong ones, so they are dropped.
    if (const uint64_t advances = r.U32(72); advances != 0 && count == uint64_t(text.size())) {
        // Pairs take 8 bytes, and stepping over both while reading the first keeps the x advance
        // and ignores y.
        const uint64_t step = options & kAdvancePairs ? 8 : 4;
        r.Sub(advances, count * step);
        for (uint64_t i = 0; i < count; ++i) layout.advances.push_back(r.I32(advances + i * step));
    }
    canvas_.Text(PointAt(r, 36), text, layout);
}

// A short text record: position, count, options, then a rectangle unless ETO_NO_RECT, then 8-bit
// characters with ETO_SMALL_CHARS, UTF-16 otherwise.
void Player::SmallText(const LittleEndianBytes& r) {
    const uint64_t count = r.U32(16);
    const uint32_t options = r.U32(20);
    if (options & kGlyphIndexes) return;
    MetafileCanvas::TextLayout layout;
    layout.options = options;
    // The fixed fields end at 36. Text starts there without a rectangle, and at 52 when the 16
    // bytes of one come first.
    uint64_t at = 36;
    if (!(options & 0x100)) {
        layout.rectangle = BoxAt(r, at);
        at += 16;
    }
    QString text;
    if (options & 0x200) text = Decoded(r.Sub(at, count));
    else text = Utf16At(r, at, count);
    // This record type stores no advances, so the layout goes to the canvas with that list empty.
    canvas_.Text(QPointF(r.I32(8), r.I32(12)), text, layout);
}

}  // namespace EnhancedMetafile
