/*
 * Picks the enhanced or the Windows reader by the header, reads the layout and plays the records
 * once into a QPicture, which Draw later replays scaled to its target. The source bytes are kept
 * beside the drawing, so saving writes them back unchanged. MalformedBytes from reading or playing
 * becomes EInvalidGraphic.
 */
#include "platform/pictures/Metafile.h"

#include "platform/base/Exceptions.h"
#include "platform/base/LittleEndianBytes.h"
#include "platform/pictures/EnhancedMetafile.h"
#include "platform/pictures/PictureBytes.h"
#include "platform/pictures/WindowsMetafile.h"

#include <QPainter>

namespace {

struct Recorded {
    QSize size;
    QPicture drawing;
};

template <class Layout>
Recorded Record(std::span<const uint8_t> bytes, Layout (*read)(std::span<const uint8_t>),
                void (*play)(const Layout&, std::span<const uint8_t>, QPainter&)) {
    const Layout layout = read(bytes);
    Recorded recorded;
    recorded.size = layout.pixels;
    QPainter painter(&recorded.drawing);
    play(layout, bytes, painter);
    // The picture is complete only once its painter has ended, so this has to come before the
    // return.
    painter.end();
    return recorded;
}

}  // namespace

void TMetafile::LoadFromStream(QIODevice& stream) { LoadFromBytes(ReadPictureBytes(stream)); }

void TMetafile::LoadFromBytes(const QByteArray& bytes) {
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
    const bool enhanced = EnhancedMetafile::Recognises(data);
    Recorded recorded;
    try {
        recorded = enhanced ? Record(data, &EnhancedMetafile::Read, &EnhancedMetafile::Play)
                            : Record(data, &WindowsMetafile::Read, &WindowsMetafile::Play);
    } catch (const MalformedBytes&) {
        throw EInvalidGraphic(QStringLiteral("Metafile is not valid"));
    }
    // Members are set only from here on, after the steps that can throw MalformedBytes have run on
    // locals.
    bytes_ = bytes;
    size_ = recorded.size;
    drawing_ = recorded.drawing;
    enhanced_ = enhanced;
}

void TMetafile::SaveToStream(QIODevice& stream) const { WritePictureBytes(stream, bytes_); }

void TMetafile::Draw(QPainter& painter, const QRect& target) const {
    if (Empty() || size_.isEmpty() || target.isEmpty()) return;
    painter.save();
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    // A 200 x 100 picture in a 100 x 100 target is scaled by 0.5 across and 1 down. The test at
    // the top keeps both divisors from being zero.
    painter.scale(double(target.width()) / size_.width(), double(target.height()) / size_.height());
    painter.drawPicture(0, 0, drawing_);
    painter.restore();
}
