#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QString>

#include <cstdint>
#include <variant>
#include <vector>

// The drawing objects a metafile creates and selects (pens, brushes, fonts, regions), as the records
// describe them, and the QPen, QBrush and QFont that draw like them.

struct MetafilePen {
    uint32_t style = 0;  // PS_SOLID, cosmetic; end cap, join and type bits as Windows keeps them
    double width = 0;    // logical units
    QColor colour = Qt::black;
    std::vector<double> userDashes;  // PS_USERSTYLE: dash and gap lengths in logical units
};

struct MetafileBrush {
    int style = 0;  // BS_SOLID
    QColor colour = Qt::white;
    int hatch = 0;
    QImage pattern;  // BS_PATTERN and the DIB pattern brushes
};

struct MetafileFont {
    double height = 0;   // logical units: negative for the em, positive for the whole cell; 0 for the default
    int escapement = 0;  // tenths of a degree, counter-clockwise from the x axis
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charset = 0;
    QString face;
};

// A region: the area its rectangles cover, in the coordinates the record gives them.
struct MetafileRegion {
    QPainterPath area;
};

// Palettes and the objects we do not use: they take a slot but draw nothing.
struct MetafileUnused {};

using MetafileObject = std::variant<MetafileUnused, MetafilePen, MetafileBrush, MetafileFont, MetafileRegion>;

namespace MetafileStyle {

// Colour from a COLORREF (0x00BBGGRR).
inline QColor ColourRef(uint32_t value) {
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}

// The stock object GetStockObject would give for that index.
MetafileObject StockObject(uint32_t stock);

bool IsNullPen(const MetafilePen& pen);
// Cosmetic pens are one device pixel wide whatever the mapping; geometric pens scale with it.
QPen ToQPen(const MetafilePen& pen);
bool IsNullBrush(const MetafileBrush& brush);
bool IsHatched(const MetafileBrush& brush);
QBrush ToQBrush(const MetafileBrush& brush);
// The font laid out at pixelSize pixels, the size text is shaped at before the painter scales it.
QFont ToQFont(const MetafileFont& font, double pixelSize);

}  // namespace MetafileStyle
