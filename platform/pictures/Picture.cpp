/*
 * Turns files, resources and bitmaps into one owned graphic and tells a listener about changes.
 * Two constant tables map extensions and leading bytes to factory functions; a loader takes an
 * empty graphic from one of them, fills it from a stream and hands it to SetGraphic. SetGraphic is
 * the one place that assigns graphic_, so replacing it, hooking up a bitmap's change callback and
 * notifying go together. Both loaders call it last, so an exception on the way leaves the old
 * graphic untouched.
 */
#include "platform/pictures/Picture.h"

#include "platform/base/Exceptions.h"
#include "platform/base/SafeFileSave.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/Icon.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/Metafile.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QFile>
#include <QFileInfo>
#include <array>

namespace {

// Gives each graphic class a plain function of one common type, so the tables below can store a
// pointer to it.
template <class Graphic>
std::unique_ptr<TGraphic> Make() {
    return std::make_unique<Graphic>();
}

struct PictureFormat {
    const char* extension;
    std::unique_ptr<TGraphic> (*create)();
};

// The formats a picture file may have, by extension.
const std::array kFormats{
    PictureFormat{"bmp", &Make<TBitmap>},    PictureFormat{"ico", &Make<TIcon>},
    PictureFormat{"wmf", &Make<TMetafile>},  PictureFormat{"emf", &Make<TMetafile>},
    PictureFormat{"jpg", &Make<TJPEGImage>}, PictureFormat{"jpeg", &Make<TJPEGImage>},
    PictureFormat{"gif", &Make<TGIFImage>},
};

// The offset counts from the start of the data. Literals with zero bytes are given with their
// length, because a view made from a literal alone ends at the first zero.
struct PictureSignature {
    qsizetype offset;
    QByteArrayView bytes;
    std::unique_ptr<TGraphic> (*create)();
};

// The first bytes that tell a picture's format when no file name does.
const std::array kSignatures{
    PictureSignature{0, "BM", &Make<TBitmap>},
    PictureSignature{0, QByteArrayView("\0\0\1\0", 4), &Make<TIcon>},
    PictureSignature{0, "\xFF\xD8\xFF", &Make<TJPEGImage>},
    PictureSignature{0, "GIF8", &Make<TGIFImage>},
    PictureSignature{0, "\xD7\xCD\xC6\x9A", &Make<TMetafile>},  // placeable Windows metafile
    PictureSignature{0, QByteArrayView("\x01\x00\x09\x00", 4), &Make<TMetafile>},
    PictureSignature{0, QByteArrayView("\x02\x00\x09\x00", 4), &Make<TMetafile>},
    PictureSignature{40, " EMF", &Make<TMetafile>},
};

// Directories are cut off first, so a dot in a folder name does not count. "a.b.GIF" gives "GIF";
// a name without a dot, or ending in one, gives an empty string.
QString ExtensionOf(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

std::unique_ptr<TGraphic> TPicture::CreateForExtension(const QString& extension) {
    for (const PictureFormat& format : kFormats)
        if (extension.compare(QLatin1String(format.extension), Qt::CaseInsensitive) == 0) return format.create();
    return nullptr;
}

// The size test must come before the slice, which may not reach past the end: " EMF" at offset 40
// needs at least 44 bytes.
std::unique_ptr<TGraphic> TPicture::CreateForSignature(const QByteArray& bytes) {
    for (const PictureSignature& signature : kSignatures)
        if (bytes.size() >= signature.offset + signature.bytes.size() &&
            QByteArrayView(bytes).sliced(signature.offset, signature.bytes.size()) == signature.bytes)
            return signature.create();
    return nullptr;
}

void TPicture::LoadFromResource(const QString& path) {
    QFile resource(path);
    if (!QFileInfo(resource).isFile() || !resource.open(QIODevice::ReadOnly)) throw EResNotFound(path);
    QByteArray bytes = resource.readAll();
    std::unique_ptr<TGraphic> graphic = CreateForSignature(bytes);
    if (!graphic) throw EInvalidGraphic(QStringLiteral("Unknown picture format"));
    // The buffer reads from bytes without owning it, so bytes must stay alive and unchanged until
    // the load is done.
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    graphic->LoadFromStream(stream);
    graphic->SetDenseRendering(DenseRendering::Beside(path));
    SetGraphic(std::move(graphic));
}

void TPicture::LoadFromFile(const QString& fileName) {
    const QString extension = ExtensionOf(fileName);
    std::unique_ptr<TGraphic> graphic = CreateForExtension(extension);
    if (!graphic) throw EInvalidGraphic(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(fileName);
    graphic->LoadFromStream(file);
    SetGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const QString& fileName) const {
    if (!graphic_) return;
    SaveFileSafely(fileName, [this](QFileDevice& file) { graphic_->SaveToStream(file); });
}

// A replacement goes through SetGraphic and so notifies the listener. The picture keeps ownership,
// and the pointer is valid until the graphic is next replaced.
TBitmap* TPicture::Bitmap() {
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get())) return bitmap;
    SetGraphic(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
    graphic_ = std::move(graphic);
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get())) bitmap->SetOnChange([this] { Changed(); });
    Changed();
}

// The copy is finished before SetGraphic releases the old graphic, so the source may be this
// picture's own bitmap.
void TPicture::Assign(const TBitmap* bitmap) {
    if (!bitmap) return SetGraphic(nullptr);
    auto copy = std::make_unique<TBitmap>();
    copy->Assign(*bitmap);
    SetGraphic(std::move(copy));
}

// Calling an empty std::function would throw, so a picture without a listener skips the call.
void TPicture::Changed() const {
    if (onChange_) onChange_();
}
