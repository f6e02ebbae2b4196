#pragma once

#include "platform/pictures/DenseRendering.h"

#include <QImage>
#include <QIODevice>
#include <QRect>
#include <QString>
#include <utility>

class QPainter;

// One picture of some format: what a TPicture holds. Readers of outside bytes throw EInvalidGraphic
// (or a subclass) for anything they cannot accept, never crash, and never allocate far beyond what
// the input can describe.
class TGraphic {
public:
    virtual ~TGraphic() = default;

    // "TBitmap", "TIcon", "TMetafile", "TJPEGImage", "TGIFImage": used in conversion errors.
    virtual QString ClassName() const = 0;

    virtual void LoadFromStream(QIODevice& stream) = 0;
    virtual void SaveToStream(QIODevice& stream) const = 0;

    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual bool Empty() const = 0;

    // Draws the whole picture into target (stretched when target differs from its size).
    virtual void Draw(QPainter& painter, const QRect& target) const = 0;

    // A raster copy, for formats that a bitmap can be assigned from (JPEG, GIF, bitmap);
    // formats that cannot be converted (icons, metafiles) return false.
    virtual bool CanConvertToBitmap() const { return false; }
    virtual QImage ToImage() const { return {}; }

    // A rendering of this picture for denser screens, which raster pictures draw in its place there.
    // Loading or changing the picture drops it.
    void SetDenseRendering(DenseRendering rendering) { dense_ = std::move(rendering); }

protected:
    const DenseRendering& Dense() const { return dense_; }

private:
    DenseRendering dense_;
};
