#pragma once

#include "platform/base/CodePage.h"
#include "platform/base/LittleEndianBytes.h"
#include "platform/pictures/EnhancedMetafile.h"
#include "platform/pictures/MetafileBitmap.h"
#include "platform/pictures/MetafileCanvas.h"

class QPainter;

namespace EnhancedMetafile {

// Plays enhanced metafile records, one at a time, onto a MetafileCanvas. Records it does not know
// are skipped; a record too short for what it says it holds raises MalformedBytes.
class Player {
public:
    Player(QPainter& painter, const Layout& layout);

    void Play(const LittleEndianBytes& record);

private:
    void Select(uint32_t handle);
    QString Decoded(std::span<const uint8_t> bytes);
    void Text(const LittleEndianBytes& r);
    void SmallText(const LittleEndianBytes& r);
    void Bitmap(const LittleEndianBytes& r);
    void GradientFill(const LittleEndianBytes& r);
    void PatternBrush(const LittleEndianBytes& r);
    QImage BitmapAt(const LittleEndianBytes& r, uint64_t infoField, MetafileBitmap::Alpha alpha);

    MetafileCanvas canvas_;
    TextDecoder decoder_;
    MetafileBitmap::Budget budget_;
};

}  // namespace EnhancedMetafile
