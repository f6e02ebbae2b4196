// Feeds arbitrary bytes to the metafile reader and draws what it accepts; only EInvalidGraphic may
// come out, and an accepted picture must have a size the picture layer can show.
#include "platform/base/Exceptions.h"
#include "platform/pictures/Metafile.h"

#include <QGuiApplication>
#include <QImage>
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
    constexpr int kLargestSide = 1 << 24;
    if (picture.Empty() || picture.Width() < 0 || picture.Height() < 0 || picture.Width() > kLargestSide ||
        picture.Height() > kLargestSide)
        std::abort();
    // Drawn whole, and into part of a larger canvas, where the picture's own clipping meets the target's.
    QImage canvas(64, 48, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    picture.Draw(painter, canvas.rect());
    painter.setRenderHint(QPainter::Antialiasing);
    picture.Draw(painter, QRect(8, 6, 40, 30));
    return 0;
}
