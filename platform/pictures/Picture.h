#pragma once

#include "platform/pictures/Graphic.h"

#include <QString>
#include <functional>
#include <memory>

class TBitmap;

// Holds one picture of any format (or none) for a picture control, loads it from a file whose
// extension names the format, saves it, and tells its owner about every change.
class TPicture {
public:
    TPicture();
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    // The extension (after the last dot of the file name, any case) chooses the format: bmp, ico,
    // wmf, emf, jpg, jpeg, gif. An unknown one raises EInvalidGraphic "Unknown picture file extension
    // (.%s)" before the file is touched; a file that cannot be opened raises EFOpenError. On any error
    // the previous picture stays.
    void LoadFromFile(const QString& fileName);
    // Loads a picture kept among the program's resources (a path such as ":/ABOUT/LOGO"), its format
    // recognised from its first bytes as a stored window layout keeps it. A missing resource raises
    // EResNotFound, bytes of no known format EInvalidGraphic "Unknown picture format". A rendering for
    // denser screens beside it comes along (see DenseRendering.h).
    void LoadFromResource(const QString& path);
    // Writes the picture in its own format, as SaveFileSafely saves a file; without a picture nothing
    // is written.
    void SaveToFile(const QString& fileName) const;

    // The picture's bitmap; a picture of another format (or none) is replaced by an empty bitmap first.
    TBitmap* Bitmap();
    // The picture, or nullptr when there is none.
    TGraphic* Graphic() const { return graphic_.get(); }
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    // Copies a bitmap into the picture (nullptr empties it).
    void Assign(const TBitmap* bitmap);

    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }

    void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    // The format registered for an extension (without the dot, any case); nullptr for none.
    static std::unique_ptr<TGraphic> CreateForExtension(const QString& extension);
    // The format whose signature the bytes begin with; nullptr for none.
    static std::unique_ptr<TGraphic> CreateForSignature(const QByteArray& bytes);

private:
    void Changed() const;

    std::unique_ptr<TGraphic> graphic_;
    std::function<void()> onChange_;
};
