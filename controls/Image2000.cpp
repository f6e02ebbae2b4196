#include "controls/Image2000.h"

#include "controls/Real48.h"
#include "platform/base/Exceptions.h"
#include "platform/base/ResourceStream.h"
#include "platform/base/SafeFileSave.h"
#include "platform/pictures/Bitmap.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/JPEGImage.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Loads a picture file the way the control's loaders do: a file that no picture format accepts
// leaves the picture empty; every other error goes on to the caller.
void LoadPictureOrEmpty(TPicture& picture, const QString& fileName) {
    try {
        picture.LoadFromFile(fileName);
    } catch (const EInvalidGraphic&) {
        picture.SetGraphic(nullptr);
    }
}

Real48 AxisFactor(int pictureSide, uint16_t maxSide) {
    // pictureSide 0 here means a box side of 0 too: 0 ÷ 0, where an empty side sets no limit.
    if (maxSide > pictureSide || pictureSide == 0) return Real48::One();
    return Real48::Quotient(maxSide, uint32_t(pictureSide));
}

bool NamesJpegFile(const QString& fileName) {
    return dynamic_cast<TJPEGImage*>(TPicture::CreateForExtension(QFileInfo(fileName).suffix()).get()) != nullptr;
}

// What converting through two picture controls gives for a JPEG file, decoded once and written
// as it is decoded: the same file, or the same error, without the picture ever being held whole.
void ConvertJpegFile(const QString& sourceFileName, const QString& destinationFileName) {
    QFile source(sourceFileName);
    if (!source.open(QIODevice::ReadOnly)) throw EFOpenError(sourceFileName);
    const QByteArray bytes = source.readAll();
    source.close();
    SaveFileSafely(destinationFileName, [&bytes](QFileDevice& destination) {
        try {
            TJPEGImage::WriteBitmapFile(bytes, destination);
        } catch (const EInvalidGraphic&) {
            // A picture that cannot be read converts to an empty bitmap, which is saved as no bytes at all.
            if (!destination.resize(0)) throw Exception(QStringLiteral("Stream write error"));
        }
    });
}

int RoundedSide(int pictureSide, const Real48& factor) { return int(factor.RoundedProduct(uint32_t(pictureSide))); }

}  // namespace

TImage2000::TImage2000(QWidget* parent) : TImage(parent), maxHeight_(1), maxWidth_(1) {}

void TImage2000::setPictureResource(const QString& path) {
    pictureResource_ = path;
    if (path.isEmpty()) Picture()->SetGraphic(nullptr);
    else Picture()->LoadFromResource(path);
}

void TImage2000::setScale(bool value) {
    scale_ = value;
    Fit();
}

Real48 TImage2000::FitFactor(int pictureWidth, int pictureHeight, uint16_t maxWidth, uint16_t maxHeight) {
    const Real48 widthFactor = AxisFactor(pictureWidth, maxWidth);
    const Real48 heightFactor = AxisFactor(pictureHeight, maxHeight);
    return widthFactor <= heightFactor ? widthFactor : heightFactor;
}

void TImage2000::Fit() {
    if (!scale_) return;
    const int pictureWidth = Picture()->Width(), pictureHeight = Picture()->Height();
    const Real48 factor = FitFactor(pictureWidth, pictureHeight, maxWidth_, maxHeight_);
    SetWidth(RoundedSide(pictureWidth, factor));
    SetHeight(RoundedSide(pictureHeight, factor));
    setStretch(true);
}

void TImage2000::LoadImageFromFile(QString fileName) {
    LoadPictureOrEmpty(*Picture(), fileName);
    Fit();
}

void TImage2000::ConvertAll2Bmp(QString sourceFileName, QString destinationFileName) {
    if (NamesJpegFile(sourceFileName)) return ConvertJpegFile(sourceFileName, destinationFileName);
    TImage source, destination;
    LoadPictureOrEmpty(*source.Picture(), sourceFileName);
    TBitmap* bitmap = destination.Picture()->Bitmap();
    if (const TGraphic* graphic = source.Picture()->Graphic()) bitmap->Assign(*graphic);
    else bitmap->Assign(QImage());
    destination.Picture()->SaveToFile(destinationFileName);
}

void TImage2000::LoadGIFResource(QString resourceName) {
    TGIFImage gif;
    TResourceStream stream(resourceName, QStringLiteral("RCDATA"));
    gif.LoadFromStream(stream);
    if (gif.Empty()) return Picture()->Assign(nullptr);  // a GIF without frames has no bitmap
    TBitmap bitmap;
    bitmap.Assign(gif);
    Picture()->Assign(&bitmap);
}

void TImage2000::LoadBMPResource(QString resourceName) { Picture()->Bitmap()->LoadFromResourceName(resourceName); }

void TImage2000::LoadJPGResourse(QString resourceName) {
    TBitmap bitmap;
    TJPEGImage jpeg;
    TResourceStream stream(resourceName, QStringLiteral("JPG"));
    jpeg.LoadFromStream(stream);
    bitmap.SetSize(jpeg.Width(), jpeg.Height());
    bitmap.DrawGraphic(0, 0, jpeg);
    Picture()->Assign(&bitmap);
}
