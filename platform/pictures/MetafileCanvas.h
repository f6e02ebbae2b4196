#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <variant>
#include <vector>

class QPainter;

// The drawing state of a Windows device context as metafile records change it (mapping, selected
// pen, brush and font, text and background settings, current position), drawing onto a QPainter.
// Both metafile players speak to it in logical coordinates; it knows nothing of record layouts.
class MetafileCanvas {
public:
    struct Pen {
        int style = 0;  // PS_SOLID
        double width = 0;
        QColor colour = Qt::black;
    };
    struct Brush {
        int style = 0;  // BS_SOLID
        QColor colour = Qt::white;
        int hatch = 0;
    };
    struct Font {
        double height = 0;  // logical units; 0 means the default size
        int weight = 400;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        int charset = 0;
        QString face;
    };
    // Palettes, regions and pattern brushes: they take a slot but draw nothing here.
    struct Unused {};
    using Object = std::variant<Unused, Pen, Brush, Font>;

    // Where device pixels land on the painter, and how many device pixels make a millimetre (for the
    // metric mapping modes).
    struct Device {
        QTransform toPainter;
        QSizeF pixelsPerMillimetre{96 / 25.4, 96 / 25.4};
        int objectSlots = 0;
    };

    MetafileCanvas(QPainter& painter, const Device& device);

    void SetMapMode(int mode);
    void SetWindowOrigin(QPointF origin);
    void SetWindowExtent(QSizeF extent);
    void SetViewportOrigin(QPointF origin);
    void SetViewportExtent(QSizeF extent);
    // The world transform of enhanced metafiles, applied before the window mapping. Modes as
    // ModifyWorldTransform's: 1 back to identity, 2 multiply on the left, 3 on the right.
    void SetWorldTransform(const QTransform& transform);
    void ModifyWorldTransform(const QTransform& transform, int mode);

    // Windows metafiles: a new object takes the lowest free slot of the table; with none free it is
    // dropped, as GDI would fail to create it.
    void CreateObject(const Object& object);
    // Enhanced metafiles name the slot themselves.
    void CreateObjectAt(uint32_t slot, const Object& object);
    void SelectObject(uint32_t slot);
    void SelectStockObject(uint32_t stock);
    void DeleteObject(uint32_t slot);

    void SetTextColour(QColor colour) { state_.textColour = colour; }
    void SetBackgroundColour(QColor colour) { state_.backgroundColour = colour; }
    void SetOpaqueBackground(bool opaque) { state_.opaqueBackground = opaque; }
    void SetTextAlign(int align) { state_.textAlign = align; }
    void SetWindingFill(bool winding) { state_.fillRule = winding ? Qt::WindingFill : Qt::OddEvenFill; }
    int FontCharset() const { return state_.font.charset; }

    void SaveState();
    // relative < 0 goes back that many saved states; relative > 0 names a saved state by number.
    void RestoreState(int relative);

    void MoveTo(QPointF point) { state_.position = point; }
    void LineTo(QPointF point);
    void Rectangle(const QRectF& box);
    void RoundRectangle(const QRectF& box, QSizeF corner);
    void Ellipse(const QRectF& box);
    void Polygon(const QPolygonF& points);
    void Polyline(const QPolygonF& points);
    void PolyPolygon(const std::vector<QPolygonF>& polygons);
    void Text(QPointF reference, const QString& text);

    // Colour from a COLORREF (0x00BBGGRR).
    static QColor ColourRef(uint32_t value) { return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF)); }

private:
    struct State {
        int mapMode = 1;  // MM_TEXT
        QTransform world;
        QPointF windowOrigin;
        QSizeF windowExtent{1, 1};
        QPointF viewportOrigin;
        QSizeF viewportExtent{1, 1};
        Pen pen;
        Brush brush;
        Font font;
        QColor textColour = Qt::black;
        QColor backgroundColour = Qt::white;
        bool opaqueBackground = true;
        int textAlign = 0;
        Qt::FillRule fillRule = Qt::OddEvenFill;
        QPointF position;
    };

    QTransform LogicalToPainter() const;
    void PrepareShape();
    void PrepareOutline();

    QPainter& painter_;
    Device device_;
    State state_;
    std::vector<State> saved_;
    std::vector<std::optional<Object>> objects_;
    // Serves CreateObject only: enhanced metafiles fill slots without taking them from here.
    std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<>> freeSlots_;
};
