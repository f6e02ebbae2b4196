#pragma once

#include "platform/richtext/RtfPicture.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <vector>

class QTextDocument;

// The pictures of a document read from rich text, kept as their bytes until they are drawn. Each is
// decoded when it is first drawn, at the size it is drawn at, and again when it is drawn much
// larger later (a wider window); every decoding counts against one budget of pixels for the
// document. The store belongs to the document (its QObject child) and answers the document's
// requests for image resources by the pictures' names, at their shown sizes.
class RtfPictureStore : public QObject {
public:
    explicit RtfPictureStore(QTextDocument& document);

    // What decoding all the pictures of a document may make together: about a second of decoding,
    // and never more than the pictures kept, 128 MB at four bytes a pixel, at a time.
    static constexpr qint64 kMaxDocumentPixels = qint64(1) << 25;
    // Pictures a document shows at most; a help file has a few dozen. Each costs Qt a format of
    // its own, so a flood of tiny ones would cost far more than their bytes.
    static constexpr int kMaxPictures = 4096;

    // Drops every picture and gives the budget back whole, for a new content of the document.
    void Clear();

    // Takes the picture; returns its resource name, or an empty one past kMaxPictures.
    QString Add(RtfPicture&& picture);

    // The picture's pixels for drawing it into about raster device pixels: the image decoded last
    // when it has nearly as many or more, else decoded anew while the budget lasts. Null when the
    // name is none of this store's, the picture cannot be decoded or the budget never reached it.
    QImage Image(const QString& name, const QSize& raster);
    bool Holds(const QString& name) { return Find(name) != nullptr; }
    QImage NominalImage(const QString& name);
    qint64 PixelsLeft() const { return pixelsLeft_; }

private:
    struct Entry {
        RtfPicture picture;
        QImage image;
        bool broken = false;
    };

    Entry* Find(const QString& name);

    std::vector<Entry> pictures_;
    qint64 pixelsLeft_ = kMaxDocumentPixels;
};
