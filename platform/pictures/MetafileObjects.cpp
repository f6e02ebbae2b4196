/*
 * Converts the pens, brushes and fonts of a metafile into the Qt objects that paint them. A pen's
 * style word is taken apart with masks, and its line style, end cap, join and geometric flag are
 * read separately. StockObject builds the predefined objects in the same form as recorded ones, so
 * both go through the same conversions.
 */
#include "platform/pictures/MetafileObjects.h"

#include <algorithm>

namespace MetafileStyle {
namespace {

// The values count up from 0 and are compared only after masking with kStyleMask, so kNull is 5
// and kUserStyle is 7 in the low four bits of the style word.
enum PenStyle : uint32_t { kSolid, kDash, kDot, kDashDot, kDashDotDot, kNull, kInsideFrame, kUserStyle, kAlternate };
constexpr uint32_t kStyleMask = 0x0F;
constexpr uint32_t kEndCapMask = 0x0F00;
constexpr uint32_t kJoinMask = 0xF000;
constexpr uint32_t kGeometric = 0x10000;
enum BrushStyle {
    kBrushSolid,
    kBrushNull,
    kBrushHatched,
    kBrushPattern,
    kBrushIndexed,
    kBrushDibPattern,
    kBrushDibPatternPt
};

// Dash and gap lengths: cosmetic pens count device pixels, geometric pens count pen widths.
QList<qreal> CosmeticDashes(uint32_t style) {
    // An empty list tells ToQPen to leave the line solid.
    switch (style) {
    case kDash: return {18, 6};
    case kDot: return {3, 3};
    case kDashDot: return {9, 6, 3, 6};
    case kDashDotDot: return {9, 3, 3, 3, 3, 3};
    case kAlternate: return {1, 1};
    default: return {};
    }
}

QList<qreal> GeometricDashes(uint32_t style) {
    switch (style) {
    case kDash: return {3, 1};
    case kDot: return {1, 1};
    case kDashDot: return {3, 1, 1, 1};
    case kDashDotDot: return {3, 1, 1, 1, 1, 1};
    default: return {};
    }
}

Qt::PenCapStyle Cap(uint32_t style) {
    switch (style & kEndCapMask) {
    case 0x100: return Qt::SquareCap;
    case 0x200: return Qt::FlatCap;
    default: return Qt::RoundCap;
    }
}

Qt::PenJoinStyle Join(uint32_t style) {
    switch (style & kJoinMask) {
    case 0x1000: return Qt::BevelJoin;
    case 0x2000: return Qt::MiterJoin;
    default: return Qt::RoundJoin;
    }
}

}  // namespace

MetafileObject StockObject(uint32_t stock) {
    switch (stock) {
    case 0: return MetafileBrush{kBrushSolid, Qt::white, 0, {}};
    case 1: return MetafileBrush{kBrushSolid, QColor(192, 192, 192), 0, {}};
    case 2: return MetafileBrush{kBrushSolid, QColor(128, 128, 128), 0, {}};
    case 3: return MetafileBrush{kBrushSolid, QColor(64, 64, 64), 0, {}};
    case 4: return MetafileBrush{kBrushSolid, Qt::black, 0, {}};
    case 5: return MetafileBrush{kBrushNull, Qt::black, 0, {}};
    case 6: return MetafilePen{kSolid, 0, Qt::white, {}};
    case 7: return MetafilePen{kSolid, 0, Qt::black, {}};
    case 8: return MetafilePen{kNull, 0, Qt::black, {}};
    // A default MetafileObject holds MetafileUnused, the variant's first alternative, so index 9
    // and those above 17 give an object that draws nothing.
    default: return stock >= 10 && stock <= 17 ? MetafileObject(MetafileFont{}) : MetafileObject();
    }
}

bool IsNullPen(const MetafilePen& pen) { return (pen.style & kStyleMask) == kNull; }

QPen ToQPen(const MetafilePen& pen) {
    const uint32_t style = pen.style & kStyleMask;
    // Tested before the width, so that a wide null pen stays invisible too.
    if (style == kNull) return Qt::NoPen;
    const bool geometric = (pen.style & kGeometric) != 0;
    // A cosmetic pen is one device pixel wide; an old-style pen wider than that is drawn solid,
    // as Windows draws it, while a geometric pen keeps its dashes at any width.
    if (!geometric && pen.width <= 1) {
        // Width 0 with the cosmetic flag keeps the line one pixel wide under any painter
        // transform, and the dash lengths then count pixels.
        QPen thin(pen.colour, 0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        thin.setCosmetic(true);
        if (const QList<qreal> dashes = CosmeticDashes(style); !dashes.isEmpty()) thin.setDashPattern(dashes);
        return thin;
    }
    QPen wide(pen.colour, std::max(pen.width, 1.0), Qt::SolidLine, Cap(pen.style), Join(pen.style));
    if (!geometric) return wide;
    QList<qreal> dashes = GeometricDashes(style);
    if (style == kUserStyle) {
        // Qt measures dashes in pen widths, but the record gives logical units: with a pen 4 wide,
        // lengths 12 and 8 become 3 and 2. The width was raised to at least 1 above, so a pen of
        // width 0 does not divide by zero.
        for (const double length : pen.userDashes) dashes.append(std::max(length, 0.0) / wide.widthF());
        // An odd count repeats with dashes and gaps swapped; Qt wants dash-gap pairs.
        if (dashes.size() % 2 != 0) dashes.append(dashes);
        // A pattern of zeros alone has no length to step along the line, so it is dropped and the
        // pen draws solid.
        if (std::all_of(dashes.begin(), dashes.end(), [](qreal length) { return length == 0; })) dashes.clear();
    }
    if (!dashes.isEmpty()) wide.setDashPattern(dashes);
    return wide;
}

bool IsNullBrush(const MetafileBrush& brush) { return brush.style == kBrushNull; }

bool IsHatched(const MetafileBrush& brush) {
    // The range test also guards the index into kHatches in ToQBrush; a hatch outside 0 to 5 ends
    // there as a plain fill in the brush's colour.
    return brush.style == kBrushHatched && brush.hatch >= 0 && brush.hatch < 6;
}

QBrush ToQBrush(const MetafileBrush& brush) {
    static constexpr Qt::BrushStyle kHatches[] = {Qt::HorPattern,   Qt::VerPattern,   Qt::FDiagPattern,
                                                  Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    if (brush.style == kBrushNull) return Qt::NoBrush;
    if (IsHatched(brush)) return QBrush(brush.colour, kHatches[brush.hatch]);
    const bool patterned =
        brush.style == kBrushPattern || brush.style == kBrushDibPattern || brush.style == kBrushDibPatternPt;
    // A pattern brush whose image is null falls through to a plain fill in its colour.
    if (patterned && !brush.pattern.isNull()) return QBrush(brush.pattern);
    return QBrush(brush.colour);
}

// Height and escapement are not applied here: MetafileCanvas::Text puts them into its placement
// transform.
QFont ToQFont(const MetafileFont& font, double pixelSize) {
    QFont result;
    if (!font.face.isEmpty()) result.setFamily(font.face);
    // Qt wants a pixel size above zero, and the cast truncates, so 0.7 would otherwise become 0.
    result.setPixelSize(std::max(1, int(pixelSize)));
    // Windows weights run from 100 to 900 as Qt's do; 0 leaves the choice to the font mapper.
    result.setWeight(font.weight <= 0 ? QFont::Normal : QFont::Weight(std::clamp(font.weight, 1, 1000)));
    result.setItalic(font.italic);
    result.setUnderline(font.underline);
    result.setStrikeOut(font.strikeOut);
    return result;
}

}  // namespace MetafileStyle
