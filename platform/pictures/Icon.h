#pragma once

#include "platform/pictures/EncodedImage.h"

// A Windows icon (.ico). Of the sizes the file holds, the largest (then the deepest) is shown,
// with its transparency: the AND mask of a bitmap entry, the alpha channel of a 32-bit or PNG
// entry. Anything damaged or hostile ends in "Icon image is not valid". An icon is not converted
// to a bitmap.
class TIcon : public TEncodedImage {
public:
    QString ClassName() const override { return QStringLiteral("TIcon"); }

protected:
    QImage Decode(const QByteArray& bytes) const override;
};
