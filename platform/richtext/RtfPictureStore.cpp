/*
 * Keeps pictures under numbered names and turns them into images on request. Add hands out a name,
 * and Image finds the entry by it, returns the kept image if that is large enough, and otherwise
 * decodes again and charges the cost to the shared budget. Requests for document resources take
 * the same path through NominalImage, so they share the kept images and the budget with drawing.
 */
#include "platform/richtext/RtfPictureStore.h"

#include <QPointer>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {

const QString kScheme = QStringLiteral("rtf-picture:");

// An image this much smaller across than wanted is decoded again, when the budget allows.
constexpr double kRedecodeBelow = 0.8;

bool Covers(const QImage& image, const QSize& raster) {
    return image.width() >= kRedecodeBelow * raster.width() && image.height() >= kRedecodeBelow * raster.height();
}

}  // namespace

RtfPictureStore::RtfPictureStore(QTextDocument& document) : QObject(&document) {
    // The document holds this function, so it tracks the store through a QPointer and answers with
    // an invalid variant once the store is gone.
    document.setResourceProvider([store = QPointer<RtfPictureStore>(this)](const QUrl& url) -> QVariant {
        if (!store) return {};
        const QImage image = store->NominalImage(url.toString());
        return image.isNull() ? QVariant() : QVariant(image);
    });
}

void RtfPictureStore::Clear() {
    pictures_.clear();
    pixelsLeft_ = kMaxDocumentPixels;
}

QString RtfPictureStore::Add(RtfPicture&& picture) {
    if (pictures_.size() >= size_t(kMaxPictures)) return {};
    pictures_.push_back({std::move(picture), {}, false});
    // Numbers start at 1, being the count after the push, and Find takes the 1 off again. After
    // Clear they restart, so an old name can then mean a new picture.
    return kScheme + QString::number(pictures_.size());
}

RtfPictureStore::Entry* RtfPictureStore::Find(const QString& name) {
    if (!name.startsWith(kScheme)) return nullptr;
    bool number = false;
    const qsizetype index = QStringView(name).sliced(kScheme.size()).toLongLong(&number) - 1;
    if (!number || index < 0 || index >= qsizetype(pictures_.size())) return nullptr;
    return &pictures_[size_t(index)];
}

QImage RtfPictureStore::Image(const QString& name, const QSize& raster) {
    Entry* entry = Find(name);
    if (!entry) return {};
    // A picture with no shown size asks for the default QSize of -1 by -1, which even a null image
    // covers, so nothing is decoded.
    if (entry->broken || Covers(entry->image, raster)) return entry->image;
    const RtfPicture::Decoded decoded = entry->picture.Decode(raster, pixelsLeft_);
    pixelsLeft_ -= decoded.decodedPixels;
    // An image kept from a smaller drawing stays when this decoding fails or exceeds the budget.
    // In the latter case the entry is not marked broken, so a smaller request may still succeed.
    if (!decoded.image.isNull()) entry->image = decoded.image;
    // Data that does not decode will not decode later either.
    else if (!decoded.overBudget) entry->broken = true;
    return entry->image;
}

QImage RtfPictureStore::NominalImage(const QString& name) {
    const Entry* entry = Find(name);
    return entry ? Image(name, entry->picture.NominalRaster()) : QImage();
}
