// Feeds arbitrary bytes to the metafile reader and draws what it accepts; only EInvalidGraphic may
// come out. An accepted metafile keeps its bytes as they were, has a size the picture layer can show,
// and draws nothing outside its box, with or without anti-aliasing.
#include "FuzzPictureReader.h"
#include "platform/pictures/Metafile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace {

bool KeepsItsBytes(const TMetafile& picture, const QByteArray& bytes) {
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    picture.SaveToStream(saved);
    return saved.data() == bytes;
}

bool DrawsInsideItsBox(const TMetafile& picture) {
    constexpr QRgb kUntouched = 0xFF123456;
    const QRect box(8, 8, 48, 32);
    QImage canvas(64, 48, QImage::Format_RGB32);
    canvas.fill(kUntouched);
    {
        QPainter painter(&canvas);
        picture.Draw(painter, box);
        painter.setRenderHint(QPainter::Antialiasing);
        picture.Draw(painter, box);
    }
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (!box.contains(x, y) && canvas.pixel(x, y) != kUntouched) return false;
    return true;
}

bool KeepsItsPromises(const TMetafile& picture, const QByteArray& bytes) {
    constexpr int kLargestSide = 1 << 24;
    const bool showable = picture.Width() >= 0 && picture.Height() >= 0 && picture.Width() <= kLargestSide &&
                          picture.Height() <= kLargestSide;
    return KeepsItsBytes(picture, bytes) && showable && DrawsInsideItsBox(picture);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);  // metafile text needs the font database
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return FuzzPictureReader<TMetafile, EInvalidGraphic>(data, size, KeepsItsPromises);
}
