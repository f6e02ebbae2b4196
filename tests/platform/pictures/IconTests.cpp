/*
 * Checks that TIcon turns the entries of icon files into pictures with the right size, colours and
 * transparency, and refuses damaged files with one fixed message. The damaged files are mostly one
 * good 4-bit icon with a single field patched. A last test draws an icon over a red background and
 * saves it again.
 */
#include "FixtureFiles.h"
#include "PictureTestSupport.h"
#include "platform/base/Exceptions.h"
#include "platform/pictures/Icon.h"

#include <QBuffer>
#include <QPainter>
#include <gtest/gtest.h>
#include <ostream>

#include <vector>

namespace {

const QString kInvalidIcon = QStringLiteral("Icon image is not valid");

// Writes the low `width` bytes of `value`, lowest first, into a copy, so the fixture passed in
// stays as it was.
QByteArray Patched(QByteArray bytes, int offset, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = char(value >> (8 * i) & 0xFF);
    return bytes;
}

// Offsets in an icon file with one entry: the directory, then the entry's info header at 22.
constexpr int kType = 2, kCount = 4, kEntryBytes = 14, kEntryOffset = 18, kDibHeight = 22 + 8,
              kDibCompression = 22 + 16;

// One pixel that must be fully transparent and one that must be fully opaque are sampled for each
// file.
struct IconCase {
    const char* file;
    QSize size;
    QPoint transparent;
    QPoint opaque;
    QRgb opaqueColour;
};

void PrintTo(const IconCase& c, std::ostream* out) { *out << c.file; }

class IconReads : public testing::TestWithParam<IconCase> {};

TEST_P(IconReads, SizeColoursAndTransparency) {
    const IconCase& c = GetParam();
    const TIcon icon = Loaded<TIcon>(FixtureBytes(c.file));
    EXPECT_EQ(QSize(icon.Width(), icon.Height()), c.size);
    EXPECT_EQ(qAlpha(icon.Image().pixel(c.transparent)), 0);
    // qRgb sets alpha to 255, so this comparison checks opacity along with colour.
    EXPECT_EQ(icon.Image().pixel(c.opaque), c.opaqueColour);
}

// 1-, 4- and 24-bit entries take transparency from the AND mask (columns 0 and 4); a 32-bit entry
// with alpha takes it from its alpha (column 2), whatever the mask says.
INSTANTIATE_TEST_SUITE_P(Entries, IconReads,
                         testing::Values(IconCase{"1bpp.ico", {5, 3}, {0, 1}, {2, 1}, qRgb(53, 91, 37)},
                                         IconCase{"4bpp.ico", {5, 3}, {4, 2}, {1, 0}, qRgb(53, 91, 37)},
                                         IconCase{"24bpp.ico", {5, 3}, {0, 0}, {1, 0}, qRgb(5, 4, 3)},
                                         IconCase{"32bpp-alpha.ico", {5, 3}, {2, 1}, {0, 0}, qRgb(100, 160, 0)},
                                         IconCase{"png.ico", {4, 2}, {0, 0}, {1, 0}, qRgb(40, 0, 128)},
                                         IconCase{"three-entries.ico", {5, 3}, {0, 0}, {3, 0}, qRgb(159, 17, 111)}));

// The stored height counts colour and mask rows together, 6 for a 3-row icon, so 5 cannot be
// halved. In the last case the 12 bytes cut off are the mask: three rows of 5 bits, each padded to
// 4 bytes. The entry's length is lowered to match the shorter file; otherwise it would fail as an
// entry longer than the file and never test the mask.
std::vector<std::pair<const char*, QByteArray>> DamagedIcons() {
    const QByteArray good = FixtureBytes("4bpp.ico");
    return {
        {"no bytes", {}},
        {"directory cut short", FixtureBytes("truncated-directory.ico")},
        {"PNG of 100000 x 100000 in 55 bytes", FixtureBytes("huge-png.ico")},
        {"cursor, not icon", Patched(good, kType, 2, 2)},
        {"no entries", Patched(good, kCount, 0, 2)},
        {"entry beyond the file", Patched(good, kEntryOffset, 1000, 4)},
        {"entry longer than the file", Patched(good, kEntryBytes, 1000, 4)},
        {"odd height of colour and mask rows", Patched(good, kDibHeight, 5, 4)},
        {"compressed rows", Patched(good, kDibCompression, 2, 4)},
        {"AND mask missing", Patched(good.left(good.size() - 12), kEntryBytes, uint32_t(good.size() - 22 - 12), 4)},
    };
}

TEST(Icon, RejectsDamagedAndHostileFiles) {
    // The init-capture `&bytes = bytes` is needed because, before C++20, a lambda cannot capture a
    // structured binding by name.
    for (const auto& [what, bytes] : DamagedIcons())
        EXPECT_EQ(MessageOf<EInvalidGraphic>([&bytes = bytes] { Loaded<TIcon>(bytes); }), kInvalidIcon) << what;
}

TEST(Icon, DrawsWithTransparencyAndSavesTheFileItRead) {
    const QByteArray bytes = FixtureBytes("4bpp.ico");
    const TIcon icon = Loaded<TIcon>(bytes);
    QImage target(5, 3, QImage::Format_ARGB32);
    target.fill(Qt::red);
    QPainter painter(&target);
    icon.Draw(painter, target.rect());
    // Painting is finished before the target's pixels are read.
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 0), qRgb(53, 91, 37));
    QBuffer saved;
    saved.open(QIODevice::WriteOnly);
    icon.SaveToStream(saved);
    // Saving must give back the very bytes that were loaded, not a fresh encoding of the picture.
    EXPECT_EQ(saved.data(), bytes);
    EXPECT_FALSE(icon.CanConvertToBitmap());
}

}  // namespace
