/*
 * Checks the committed main icon by its bytes and pixels, then the desktop pictures against it and
 * against each other. The layout constants place the parts of the icon file one after another:
 * directory, header, palette, colour bits and mask. Pixel reads rely on those offsets, so the
 * tests that read pixels from the raw bytes first assert the exact file length. The last test runs
 * the generator in a temporary folder and compares its output with the committed files.
 */
#include "ResourceDib.h"
#include "ResourceFiles.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>

namespace {

using ResourceFiles::Le16;
using ResourceFiles::Le32;

constexpr int Side = 32;
// A 6-byte icon header and a single 16-byte entry put the picture at byte 22. A second entry would
// shift all the offsets below.
constexpr qsizetype DirectorySize = 6 + 16;
constexpr qsizetype ColourOffset = DirectorySize + ResourceDib::HeaderSize + ResourceDib::PaletteSize;
// Two pixels share a byte, so 32 * 32 / 2 = 512 bytes.
constexpr qsizetype ColourSize = Side * Side / 2;
constexpr qsizetype MaskOffset = ColourOffset + ColourSize;
// One bit per pixel makes 4 bytes per row. That is already the multiple of 4 that bitmap rows
// need, so 32 rows take 128 bytes without padding.
constexpr qsizetype MaskSize = Side * 4;

QByteArray CommittedIcon() { return ResourceFiles::Committed(QStringLiteral("icons/MAINICON.ico")); }

// Mask rows are stored bottom up with the leftmost pixel in the highest bit. Pixel (31, 0) is
// therefore in the last row, at mask byte 31 * 4 + 3 = 127, bit 0x01.
bool Transparent(const QByteArray& ico, int x, int y) {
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
            // A palette entry takes four bytes in the order blue, green, red, reserved, hence the
            // reversed indices below. Colour 3 starts 12 bytes into the palette.
            const qsizetype entry = palette + Colour(ico, x, y) * 4;
            image.setPixel(x, y,
                           Transparent(ico, x, y)
                               ? qRgba(0, 0, 0, 0)
                               : qRgb(static_cast<uint8_t>(ico[entry + 2]), static_cast<uint8_t>(ico[entry + 1]),
                                      static_cast<uint8_t>(ico[entry])));
        }
    }
    return image;
}

TEST(MainIcon, HoldsOne32By32ImageIn16Colours) {
    const QByteArray ico = CommittedIcon();
    // Must stay fatal and come first: it guarantees that the offsets read below lie within the
    // data.
    ASSERT_EQ(ico.size(), MaskOffset + MaskSize);
    EXPECT_EQ(Le16(ico, 0), 0u);
    EXPECT_EQ(Le16(ico, 2), 1u) << "resource type must be icon";
    EXPECT_EQ(Le16(ico, 4), 1u) << "image count";
    EXPECT_EQ(static_cast<uint8_t>(ico[6]), Side);
    EXPECT_EQ(static_cast<uint8_t>(ico[7]), Side);
    EXPECT_EQ(static_cast<uint8_t>(ico[8]), 16);
    EXPECT_EQ(Le16(ico, 10), 1u) << "planes";
    EXPECT_EQ(Le16(ico, 12), 4u) << "bits per pixel";
    // The directory entry repeats the length and position of the picture: everything after the
    // first 22 bytes.
    EXPECT_EQ(Le32(ico, 14), static_cast<uint32_t>(ico.size() - DirectorySize));
    EXPECT_EQ(Le32(ico, 18), static_cast<uint32_t>(DirectorySize));
    EXPECT_TRUE(ResourceDib::IsVgaDib4(ico, DirectorySize, Side, 2 * Side)) << "height counts colour and mask";
}

TEST(MainIcon, MaskLetsTheBackgroundShowAtTheCorners) {
    const QByteArray ico = CommittedIcon();
    ASSERT_EQ(ico.size(), MaskOffset + MaskSize);
    for (const auto& [x, y] : {std::pair{0, 0}, {Side - 1, 0}, {0, Side - 1}, {Side - 1, Side - 1}}) {
        EXPECT_TRUE(Transparent(ico, x, y)) << x << "," << y;
        // Icons are drawn by keeping the background where the mask is set and then XORing the
        // colour onto it, so only black leaves the background unchanged.
        EXPECT_EQ(Colour(ico, x, y), ResourceDib::Black) << "a transparent pixel must not tint the screen";
    }
}

TEST(MainIcon, ShowsYellowDiceWithBlackPipsAndARedDollar) {
    const QByteArray ico = CommittedIcon();
    ASSERT_EQ(ico.size(), MaskOffset + MaskSize);
    std::map<uint8_t, int> opaque;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // Transparent pixels add 0. They hold black as well, at least in the corners, and
            // would otherwise inflate the count of black pips and outlines.
            opaque[Colour(ico, x, y)] += Transparent(ico, x, y) ? 0 : 1;
        }
    }
    EXPECT_GT(opaque[ResourceDib::Yellow], 150);
    EXPECT_GT(opaque[ResourceDib::Black], 100);
    EXPECT_GT(opaque[ResourceDib::Red], 25);
}

TEST(MainIcon, IsCompiledInAsTheMainIconResource) {
    // Reading gives an empty array on failure, so without this check two failed reads would
    // compare equal below.
    EXPECT_FALSE(CommittedIcon().isEmpty());
    EXPECT_EQ(ResourceFiles::Read(QStringLiteral(":/ICON/MAINICON")), CommittedIcon());
}

// The desktop's icon theme sizes; each has a smooth rendering of the same drawing as MAINICON.
constexpr int ThemeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QString IconPath(const QString& name) { return QStringLiteral(TARVIK_SOURCE_DIR "/resources/icons/") + name; }
QString ThemePng(int size) { return QStringLiteral("tarvik-%1.png").arg(size); }

TEST(DesktopIcons, EveryThemeSizeShowsTheDiceOnNothing) {
    for (const int size : ThemeSizes) {
        const QImage png(IconPath(ThemePng(size)));
        ASSERT_EQ(png.size(), QSize(size, size)) << size;
        EXPECT_EQ(qAlpha(png.pixel(0, 0)), 0) << size << ": the corner shows the background";
        // The point is row 25 of a 32-pixel drawing scaled to each size: (8, 12) at size 16 and
        // (128, 200) at size 256.
        EXPECT_EQ(qAlpha(png.pixel(size / 2, size * 25 / 32)), 255)
            << size << ": the front die covers the lower middle";
    }
}

// Where MAINICON shows something, the smooth rendering of the same size is mostly opaque, and the
// other way round; only the anti-aliased rim may disagree.
TEST(DesktopIcons, AgreeWithMainIconWhereThePictureIs) {
    const QImage mainIcon = Rendered(CommittedIcon());
    const QImage smooth = QImage(IconPath(ThemePng(Side))).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(smooth.size(), mainIcon.size());
    int disagreeing = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            // The rendered icon has only alpha 0 or 255, while the smooth picture has values
            // between, so half opaque is the dividing line.
            disagreeing += (qAlpha(smooth.pixel(x, y)) >= 128) != (qAlpha(mainIcon.pixel(x, y)) == 255) ? 1 : 0;
        }
    }
    // 1024 / 50 allows 20 pixels to disagree.
    EXPECT_LE(disagreeing, Side * Side / 50);
}

// The scalable picture is drawn from the same outlines that the renderings sample: drawn by an SVG
// reader at the largest theme size, it looks like that rendering.
TEST(DesktopIcons, ScalablePictureLooksLikeTheLargestRendering) {
    constexpr int size = 256;
    QSvgRenderer svg(IconPath(QStringLiteral("tarvik.svg")));
    ASSERT_TRUE(svg.isValid());
    QImage drawn(size, size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the SVG paints only where it has shapes.
    drawn.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels of the image are read.
        QPainter painter(&drawn);
        svg.render(&painter);
    }
    const QImage rendering = QImage(IconPath(ThemePng(size))).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(rendering.size(), drawn.size());
    int farApart = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb a = drawn.pixel(x, y), b = rendering.pixel(x, y);
            // The channel that differs most decides, so a pixel that is wrong in alpha alone still
            // counts.
            const int difference = std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                             std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            farApart += difference > 128 ? 1 : 0;
        }
    }
    // 65536 / 200 allows 327 pixels, which leaves room for edges that two renderers smooth
    // differently.
    EXPECT_LE(farApart, size * size / 200) << "pixels where the SVG and the PNG show different things";
}

TEST(MainIconGenerator, WritesExactlyTheCommittedIconAndPictures) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Run returns an empty string on success, so a failure prints the generator's own error output
    // here.
    ASSERT_EQ(ResourceFiles::Run(QStringLiteral(TARVIK_MAKE_ICON), {folder.path()}), QString());
    const QStringList made = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
    // Both lists are sorted by name, so a file present on one side only is noticed, whichever side
    // it is. An empty name makes IconPath return the folder itself.
    EXPECT_EQ(made, QDir(IconPath({})).entryList(QDir::Files, QDir::Name)) << "files the generator no longer makes";
    for (const QString& name : made) {
        if (name.endsWith(QStringLiteral(".png"))) {
            // Compared as pictures: the PNG encoder may pack the same pixels differently elsewhere.
            const QImage image(folder.filePath(name));
            EXPECT_FALSE(image.isNull()) << name.toStdString();
            EXPECT_TRUE(image == QImage(IconPath(name)))
                << name.toStdString() << " differs from what the generator makes now";
        } else {
            EXPECT_TRUE(ResourceFiles::Read(folder.filePath(name)) == ResourceFiles::Read(IconPath(name)))
                << name.toStdString() << " differs from what the generator makes now";
        }
    }
}

}  // namespace
