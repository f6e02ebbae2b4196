// Feeds arbitrary bytes to the metafile reader and draws what it accepts; only EInvalidGraphic may
// come out.
#include "platform/base/Exceptions.h"
#include "platform/pictures/Metafile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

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
    QImage canvas(64, 48, QImage::Format_RGB32);
    QPainter painter(&canvas);
    picture.Draw(painter, canvas.rect());
    return 0;
}
