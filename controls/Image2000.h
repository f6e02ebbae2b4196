#pragma once

#include "platform/widgets/Image.h"

#include <QString>
#include <cstdint>

class Real48;

// A picture control that can shrink itself, keeping the picture's proportions, to fit a box of
// MaxWidth x MaxHeight (when Scale is on), load pictures from files and from the program's bitmap,
// GIF and JPEG resources, and turn any picture file into a Windows bitmap file.
//
// A window layout (.ui) restores it by writing PictureResource, MaxHeight, MaxWidth and Scale in
// this order, so the fit that writing Scale runs sees the stored picture and box. PictureResource
// must be a <string notr="true">: uic writes translatable strings last, after Scale.
class TImage2000 : public TImage {
    Q_OBJECT
    Q_PROPERTY(QString PictureResource READ PictureResource WRITE setPictureResource)
    Q_PROPERTY(quint16 MaxHeight READ MaxHeight WRITE setMaxHeight)
    Q_PROPERTY(quint16 MaxWidth READ MaxWidth WRITE setMaxWidth)
    Q_PROPERTY(bool Scale READ Scale WRITE setScale)

public:
    explicit TImage2000(QWidget* parent = nullptr);

    // The program resource (":/ABOUT/LOGO") the stored picture comes from; writing it loads the
    // picture, its format recognised from its bytes.
    const QString& PictureResource() const { return pictureResource_; }
    void setPictureResource(const QString& path);

    uint16_t MaxHeight() const { return maxHeight_; }
    void setMaxHeight(uint16_t value) { maxHeight_ = value; }
    uint16_t MaxWidth() const { return maxWidth_; }
    void setMaxWidth(uint16_t value) { maxWidth_ = value; }
    bool Scale() const { return scale_; }
    // Stores the flag, then applies the fit (which does nothing when the flag is off).
    void setScale(bool value);

    // Loads the file into the picture; a file no picture format accepts empties the picture
    // instead of raising. Other errors (a missing file) pass on. Then applies the fit.
    void LoadImageFromFile(QString fileName);
    // Writes the picture file source as a Windows bitmap file named destination, whatever its
    // extension; a source no format accepts gives a file of 0 bytes. The file is saved as
    // SaveFileSafely saves one, so a failed conversion leaves an earlier file as it was. Leaves this
    // control alone.
    void ConvertAll2Bmp(QString sourceFileName, QString destinationFileName);
    // The first frame of the GIF resource (type RCDATA) at the GIF's screen size, as a bitmap.
    void LoadGIFResource(QString resourceName);
    // The bitmap resource (type BITMAP).
    void LoadBMPResource(QString resourceName);
    // The JPEG resource (type "JPG") drawn onto a bitmap of its size.
    void LoadJPGResourse(QString resourceName);

    // min(width factor, height factor), each 1 when the box is wider (taller) than the picture and
    // box ÷ picture otherwise, in the 6-byte real format. A picture side of 0 against a box side
    // of 0 sets no limit (factor 1): an empty side cannot be shrunk.
    static Real48 FitFactor(int pictureWidth, int pictureHeight, uint16_t maxWidth, uint16_t maxHeight);

private:
    void Fit();

    QString pictureResource_;
    uint16_t maxHeight_;
    uint16_t maxWidth_;
    bool scale_ = false;
};
