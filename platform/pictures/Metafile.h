#pragma once

#include "platform/pictures/Graphic.h"

#include <QByteArray>
#include <QPicture>
#include <QSize>

// A Windows metafile (".wmf", placeable or standard) or an enhanced metafile (".emf"), told apart by
// their headers. Loading checks the header and every record, and records the drawing once as a
// QPicture, so drawing at any size stays sharp. Drawn: window and viewport mapping (and the world
// transform of enhanced metafiles), pens (dashed, geometric, with caps and joins), solid, hatched
// and pattern brushes, ROP2 modes, fonts and text (escapement, alignment, advances, opaque boxes),
// lines, shapes, Bézier curves, arcs, chords and pies, paths, clipping by rectangles, regions and
// paths, embedded bitmaps (through our DIB reader) and gradient fills. Records we do not draw are
// skipped.
class TMetafile : public TGraphic {
public:
    TMetafile() = default;

    QString ClassName() const override { return QStringLiteral("TMetafile"); }

    // Throws EInvalidGraphic "Metafile is not valid" for anything wrong; the picture is unchanged then.
    void LoadFromStream(QIODevice& stream) override;
    void LoadFromBytes(const QByteArray& bytes);
    void SaveToStream(QIODevice& stream) const override;

    int Width() const override { return size_.width(); }
    int Height() const override { return size_.height(); }
    bool Empty() const override { return bytes_.isEmpty(); }
    bool Enhanced() const { return enhanced_; }

    // Draws the frame of the metafile over target, clipped to it.
    void Draw(QPainter& painter, const QRect& target) const override;

private:
    QByteArray bytes_;
    QSize size_;
    QPicture drawing_;
    bool enhanced_ = false;
};
