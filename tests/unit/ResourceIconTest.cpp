/*
 * Checks the committed program icon byte by byte, then against its other forms: the compiled-in
 * resource, the desktop PNGs and what the generator program writes. The offsets below describe a
 * file with exactly one image: directory, bitmap header, palette, 4-bit colour rows and 1-bit mask
 * rows. Transparent and Colour read single pixels through these offsets, and Rendered combines
 * both into an image. Tests that read pixels directly first assert the file's size, since a
 * shorter file would put those reads out of range.
 */
#include "ResourceDib.h"
#include "ResourceFiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

using ResourceFiles::Le16;
using ResourceFiles::Le32;

// Side is also a factor in the sizes: 32 * 32 pixels at half a byte each make 512 bytes of colour,
// and a mask row of 32 bits is 4 bytes, 128 in all.
constexpr int Side = 32;
constexpr qsizetype DirectorySize = 6 + 16;
constexpr qsizetype ColourOffset = DirectorySize + ResourceDib::HeaderSize + ResourceDib::PaletteSize;
constexpr qsizetype ColourSize = Side * Side / 2;
constexpr qsizetype MaskOffset = ColourOffset + ColourSize;
constexpr qsizetype MaskSize = Side * 4;

QByteArray CommittedIcon() { return ResourceFiles::Committed(QStringLiteral("icons/MAINICON.ico")); }

bool Transparent(const QByteArray& ico, int x, int y) {
    // Mask rows are stored from the bottom up, with the leftmost pixel in the highest bit. Pixel
    // (10, 0) is in the last row, at byte 31 * 4 + 1 = 125 of the mask, under bit 0x20.
    const auto maskByte = static_cast<uint8_t>(ico.at(MaskOffset + (Side - 1 - y) * 4 + x / 8));
    return (maskByte & (0x80 >> (x % 8))) != 0;
}

uint8_t Colour(const QByteArray& ico, int x, int y) {
    return ResourceDib::PixelAt(ico, ColourOffset, Side, Side, x, y);
}

// The icon as the desktop sees it: palette colours where the mask is clear, nothing elsewhere.
QImage Rendered(const QByteArray& ico) {
    QImage image(Side, Side, QImage::Format_ARGB32);
    const qsizetype palette = DirectorySize + ResourceDib::HeaderSize;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // A palette entry is 4 bytes in the order blue, green, red, unused, so red is read
            // from entry + 2.
            const qsizetype entry = palette + Colour(ico, x, y) * 4;
            image.setPixel(x, y, Transparent(ico, x, y) ? qRgba(0, 0, 0, 0)
                                                        : qRgb(static_cast<uint8_t>(ico[entry + 2]),
                                                               static_cast<uint8_t>(ico[entry + 1]),
                                                               static_cast<uint8_t>(ico[entry])));
        }
    }
    return image;
}

TEST(MainIcon, HoldsOne32By32ImageIn16Colours) {
    const QByteArray ico = CommittedIcon();
    ASSERT_EQ(ico.size(), MaskOffset + MaskSize);
    EXPECT_EQ(Le16(ico, 0), 0u);
    EXPECT_EQ(Le16(ico, 2), 1u) << "resource type must be icon";
    EXPECT_EQ(Le16(ico, 4), 1u) << "image count";
    EXPECT_EQ(static_cast<uint8_t>(ico[6]), Side);
    EXPECT_EQ(static_cast<uint8_t>(ico[7]), Side);
    EXPECT_EQ(static_cast<uint8_t>(ico[8]), 16);
    EXPECT_EQ(Le16(ico, 10), 1u) << "planes";
    EXPECT_EQ(Le16(ico, 12), 4u) << "bits per pixel";
    // The directory entry states the length of the image data and then its offset, which is 22
    // because the data follows the single entry directly.
    EXPECT_EQ(Le32(ico, 14), static_cast<uint32_t>(ico.size() - DirectorySize));
    EXPECT_EQ(Le32(ico, 18), static_cast<uint32_t>(DirectorySize));
    EXPECT_TRUE(ResourceDib::IsVgaDib4(ico, DirectorySize, Side, 2 * Side)) << "height counts colour and mask";
}

TEST(MainIcon, MaskLetsTheBackgroundShowAtTheCorners) {
    const QByteArray ico = CommittedIcon();
    ASSERT_EQ(ico.size(), MaskOffset + MaskSize);
    for (const auto& [x, y] : {std::pair{0, 0}, {Side - 1, 0}, {0, Side - 1}, {Side - 1, Side - 1}}) {
        EXPECT_TRUE(Transparent(ico, x, y)) << x << "," << y;
        // Icons are drawn by masking the background and then XORing the colour onto it; only black
        // leaves the background unchanged.
        EXPECT_EQ(Colour(ico, x, y), ResourceDib::Black) << "a transparent pixel must not tint the screen";
    }
}

TEST(MainIcon, ShowsYellowDiceWithBlackPipsAndARedDollar) {
    const QByteArray ico = CommittedIcon();
    ASSERT_EQ(ico.size(), MaskOffset + MaskSize);
    std::map<uint8_t, int> opaque;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // Transparent pixels add 0, so the counts cover only what is visible. The limits below
            // are lower bounds out of 1024 pixels.
            opaque[Colour(ico, x, y)] += Transparent(ico, x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(opaque[ResourceDib::Yellow], 150);
    EXPECT_GT(opaque[ResourceDib::Black], 100);
    EXPECT_GT(opaque[ResourceDib::Red], 25);
}

TEST(MainIcon, IsCompiledInAsTheMainIconResource) {
    // Two empty results would also be equal, so the comparison below means something only for an
    // icon with content.
    EXPECT_FALSE(CommittedIcon().isEmpty());
    EXPECT_EQ(ResourceFiles::Read(QStringLiteral(":/ICON/MAINICON")), CommittedIcon());
}

TEST(MainIcon, DesktopPngsShowTheSamePicture) {
    const QImage small(QStringLiteral(TARVIK_SOURCE_DIR "/resources/icons/tarvik-32.png"));
    // Both sides need the same pixel format for a pixel by pixel comparison; the large picture is
    // only probed at two points.
    EXPECT_EQ(small.convertToFormat(QImage::Format_ARGB32), Rendered(CommittedIcon()));
    const QImage large(QStringLiteral(TARVIK_SOURCE_DIR "/resources/icons/tarvik-128.png"));
    ASSERT_EQ(large.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(large.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(large.pixel(64, 100)), 255) << "the front die covers the lower middle";
}

TEST(MainIconGenerator, WritesExactlyTheCommittedIconAndPictures) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(ResourceFiles::Run(QStringLiteral(TARVIK_MAKE_ICON), {folder.path()}), QString());
    EXPECT_TRUE(ResourceFiles::Read(folder.filePath(QStringLiteral("MAINICON.ico"))) == CommittedIcon());
    for (const char* png : {"tarvik-32.png", "tarvik-128.png"}) {
        const QImage made(folder.filePath(QString::fromLatin1(png)));
        const QImage committed(QStringLiteral(TARVIK_SOURCE_DIR "/resources/icons/") + QString::fromLatin1(png));
        // Two pictures that both failed to load are null and compare equal, so this check has to
        // accompany the next one.
        EXPECT_FALSE(made.isNull()) << png;
        EXPECT_TRUE(made == committed) << png << " differs from what the generator makes now";
    }
}

} // namespace
