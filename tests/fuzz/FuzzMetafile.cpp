// Feeds arbitrary bytes to the metafile reader and draws what it accepts; only EInvalidGraphic may
// come out. An accepted metafile keeps its bytes as they were, has a size the picture layer can show,
// and draws nothing outside its box, with or without anti-aliasing.
#include "platform/base/Exceptions.h"
#include "platform/pictures/Metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QBuffer>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);  // metafile text needs the font database
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TMetafile picture;
    try {
        picture.LoadFromBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    picture.SaveToStream(saved);
    if (saved.data() != QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size))) std::abort();

    constexpr int kLargestSide = 1 << 24;
    if (picture.Width() < 0 || picture.Height() < 0 || picture.Width() > kLargestSide || picture.Height() > kLargestSide)
        std::abort();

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
            if (!box.contains(x, y) && canvas.pixel(x, y) != kUntouched) std::abort();
    return 0;
}
