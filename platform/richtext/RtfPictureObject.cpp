/*
 * Sizes and paints the inline images of a text document for its layout. Sizing starts from the
 * width and height in the image's format and shrinks them to the room at that position; painting
 * asks the picture store for pixels to suit the rectangle it is given. Both fall back on the
 * document's image resources: sizing when the format lacks either length, painting when the store
 * does not hold the name.
 */
#include "platform/richtext/RtfPictureObject.h"

#include "platform/richtext/RtfPictureStore.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>
#include <limits>

namespace {

QImage ResourceImage(QTextDocument& document, const QString& name) {
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(name));
    if (resource.userType() == QMetaType::QPixmap) return resource.value<QPixmap>().toImage();
    return resource.value<QImage>();
}

}  // namespace

RtfPictureObject::RtfPictureObject(RtfPictureStore& pictures, QObject* parent)
    : QObject(parent), pictures_(&pictures) {}

void RtfPictureObject::InstallIn(QTextDocument& document, RtfPictureStore& pictures) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    // Registering a handler does not pass ownership, so the layout is also made its parent and
    // deletes it.
    layout->registerHandler(QTextFormat::ImageObject, new RtfPictureObject(pictures, layout));
}

double RtfPictureObject::RoomAt(const QTextDocument& document, int position) {
    if (document.textWidth() <= 0) return std::numeric_limits<double>::infinity();
    const QTextBlockFormat block = document.findBlock(position).blockFormat();
    // A negative first-line indent counts as zero here, so a hanging indent does not widen the
    // room.
    const double indents = block.leftMargin() + block.rightMargin() + std::max(0.0, block.textIndent());
    // With a text width of 400, margins of 4 and indents of 32 in all, 360 remain. The floor of 1
    // keeps the scaling in intrinsicSize positive.
    return std::max(1.0, document.textWidth() - 2 * document.documentMargin() - indents);
}

QSizeF RtfPictureObject::intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    QSizeF size(image.width(), image.height());
    if (!image.hasProperty(QTextFormat::ImageWidth) || !image.hasProperty(QTextFormat::ImageHeight))
        size = ResourceImage(*document, image.name()).size();
    const double room = RoomAt(*document, position);
    // In a room of 360, a picture of 720 by 200 becomes 360 by 100.
    if (size.width() > room) size = QSizeF(room, size.height() * room / size.width());
    return size;
}

void RtfPictureObject::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                  const QTextFormat& format) {
    const QString name = format.toImageFormat().name();
    // The raster is in device pixels: at a ratio of 2, a rectangle of 100 by 50 asks for 200 by
    // 100.
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage shown = pictures_ && pictures_->Holds(name) ? pictures_->Image(name, (rect.size() * ratio).toSize())
                                                             : ResourceImage(*document, name);
    if (shown.isNull()) return;
    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(rect, shown);
    painter->restore();
}
