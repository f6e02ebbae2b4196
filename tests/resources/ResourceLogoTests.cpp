/*
 * Checks the logo of the about box at normal and double density, both as committed and as the
 * generator makes it. The JPEG is examined in two ways: HeaderSegments splits its header so that
 * IsSmallBaselineJfifLogo can judge the format, and Decode lets libjpeg turn it into RGB rows for
 * colour checks. The generator tests pass an output folder and a font file to the program and
 * compare what appears in the folder.
 */
#include "ResourceFiles.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr int Side = 71;
constexpr uint8_t StartOfBaselineFrame = 0xC0;

struct Segment {
    uint8_t marker;
    QByteArray payload;
};

// The marker segments from the start of image up to the start of scan.
std::vector<Segment> HeaderSegments(const QByteArray& jpeg) {
    std::vector<Segment> segments;
    // Skips the two bytes of the start of image marker, which has no length field.
    qsizetype at = 2;
    // Four bytes are needed for a marker and its length, so a file cut short ends the loop instead
    // of being read past its end.
    while (at + 4 <= jpeg.size() && static_cast<uint8_t>(jpeg[at]) == 0xFF) {
        const auto marker = static_cast<uint8_t>(jpeg[at + 1]);
        // The length is big-endian and counts its own two bytes but not the marker. A length of 16
        // means 14 bytes of payload, with the next marker 18 bytes further on.
        const qsizetype length = static_cast<uint8_t>(jpeg[at + 2]) << 8 | static_cast<uint8_t>(jpeg[at + 3]);
        segments.push_back({marker, jpeg.mid(at + 4, length - 2)});
        // Compressed picture data follows the start of scan, and it is not divided into segments
        // with lengths.
        if (marker == 0xDA) {
            break;
        }
        at += 2 + length;
    }
    return segments;
}

testing::AssertionResult IsSmallBaselineJfifLogo(const QByteArray& jpeg) {
    if (jpeg.size() < 1024 || jpeg.size() > 8 * 1024) {
        return testing::AssertionFailure() << "size " << jpeg.size() << " is not a few kilobytes";
    }
    if (!jpeg.startsWith("\xFF\xD8") || !jpeg.endsWith("\xFF\xD9")) {
        return testing::AssertionFailure() << "no start or end of image marker";
    }
    const std::vector<Segment> segments = HeaderSegments(jpeg);
    // The explicit length of 5 includes the terminating zero, which is part of the JFIF
    // identifier.
    if (segments.empty() || segments.front().marker != 0xE0 ||
        !segments.front().payload.startsWith(QByteArray("JFIF", 5))) {
        return testing::AssertionFailure() << "the first segment is not a JFIF APP0";
    }
    int frames = 0;
    for (const Segment& segment : segments) {
        // Markers C0 to CF start a frame, except C4, C8 and CC, which have other meanings. Other
        // kinds of frame, such as progressive C2, are thus recognised and then rejected below.
        const bool isFrame = segment.marker >= 0xC0 && segment.marker <= 0xCF && segment.marker != 0xC4 &&
                             segment.marker != 0xC8 && segment.marker != 0xCC;
        if (!isFrame) {
            continue;
        }
        ++frames;
        const QByteArray& f = segment.payload;
        // The frame payload holds the sample precision, height and width as big-endian pairs, and
        // the component count. The size test comes before the indexing so that a short payload is
        // rejected without being read. A side of 71 is stored as 00 47.
        if (segment.marker != StartOfBaselineFrame || f.size() < 6 || f[0] != 8 ||
            (static_cast<uint8_t>(f[1]) << 8 | static_cast<uint8_t>(f[2])) != Side ||
            (static_cast<uint8_t>(f[3]) << 8 | static_cast<uint8_t>(f[4])) != Side || f[5] != 3) {
            return testing::AssertionFailure() << "frame is not baseline, 8-bit, 71 x 71, 3 components";
        }
    }
    // A header without any frame passes the loop untouched, so the count has to be checked as
    // well.
    return frames == 1 ? testing::AssertionSuccess() : testing::AssertionFailure() << frames << " frames";
}

// Replaces libjpeg's default handler, which ends the process. The handler must not return to
// libjpeg, so it throws, and a broken picture fails one test only.
[[noreturn]] void ThrowJpegError(j_common_ptr decoder) {
    char message[JMSG_LENGTH_MAX];
    (*decoder->err->format_message)(decoder, message);
    throw std::runtime_error(message);
}

// RGB rows, decoded by libjpeg.
std::vector<std::vector<uint8_t>> Decode(const QByteArray& jpeg) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    errors.error_exit = ThrowJpegError;
    jpeg_create_decompress(&info);
    std::vector<std::vector<uint8_t>> rows;
    try {
        // The decoder reads straight from the caller's bytes, which must stay unchanged until
        // decoding ends.
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.constData()),
                     static_cast<unsigned long>(jpeg.size()));
        jpeg_read_header(&info, TRUE);
        // Must stand between these two calls: reading the header sets the default output colours,
        // and starting the decompression fixes them.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            // Each row gets its own buffer of three bytes per pixel, 213 for a width of 71. The
            // call below asks for one row and advances output_scanline, which ends the loop.
            rows.emplace_back(info.output_width * 3);
            JSAMPROW row = rows.back().data();
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    } catch (...) {
        // Frees the decoder's memory on the error path too, then lets the test see the exception.
        jpeg_destroy_decompress(&info);
        throw;
    }
    jpeg_destroy_decompress(&info);
    return rows;
}

QByteArray CommittedLogo() { return ResourceFiles::Committed(QStringLiteral("about/logo.jpg")); }
QByteArray CommittedDenseLogo() { return ResourceFiles::Committed(QStringLiteral("about/logo@2x.png")); }

TEST(AboutLogo, IsASmallBaselineJfifColourJpegOf71By71) { EXPECT_TRUE(IsSmallBaselineJfifLogo(CommittedLogo())); }

TEST(AboutLogo, DecodesToAPictureWithARedFrame) {
    const auto rows = Decode(CommittedLogo());
    ASSERT_EQ(rows.size(), static_cast<size_t>(Side));
    ASSERT_EQ(rows[0].size(), static_cast<size_t>(Side * 3));
    // The middle of each side, one pixel in from the edge. The colour limits are loose because
    // JPEG does not keep exact values.
    for (const auto& [x, y] : {std::pair{1, Side / 2}, {Side / 2, 1}, {Side - 2, Side / 2}, {Side / 2, Side - 2}}) {
        const uint8_t* rgb = &rows[y][x * 3];
        EXPECT_TRUE(rgb[0] > 170 && rgb[1] < 90 && rgb[2] < 90)
            << "frame at " << x << "," << y << " is " << int(rgb[0]) << "," << int(rgb[1]) << "," << int(rgb[2]);
    }
}

TEST(AboutLogo, IsCompiledInAsTheAboutPicture) {
    EXPECT_FALSE(CommittedLogo().isEmpty());
    EXPECT_EQ(ResourceFiles::Read(QStringLiteral(":/ABOUT/LOGO")), CommittedLogo());
}

TEST(AboutLogo, HasARenderingForTwiceTheDensityWithItsRedFrame) {
    const QImage dense = QImage::fromData(CommittedDenseLogo(), "PNG");
    ASSERT_EQ(dense.size(), QSize(2 * Side, 2 * Side));
    // Two pixels in from each edge of the 142-pixel picture: the far side is at 142 - 3 = 139.
    for (const auto& [x, y] : {std::pair{2, Side}, {Side, 2}, {2 * Side - 3, Side}, {Side, 2 * Side - 3}}) {
        const QColor frame = dense.pixelColor(x, y);
        EXPECT_TRUE(frame.red() > 170 && frame.green() < 90 && frame.blue() < 90) << x << "," << y;
    }
    EXPECT_EQ(ResourceFiles::Read(QStringLiteral(":/ABOUT/LOGO@2x")), CommittedDenseLogo());
}

TEST(AboutLogoGenerator, MakesTheCommittedLogos) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString font = QStringLiteral(TARVIK_SOURCE_DIR "/resources/fonts/LiberationSans-Bold.ttf");
    ASSERT_EQ(ResourceFiles::Run(QStringLiteral(TARVIK_MAKE_LOGO), {folder.path(), font}), QString());
    // The JPEG must match byte for byte, whereas the PNG below is compared by its pixels, so its
    // compression may differ.
    EXPECT_TRUE(ResourceFiles::Read(folder.filePath(QStringLiteral("logo.jpg"))) == CommittedLogo())
        << "logo.jpg differs from what the generator makes now";
    EXPECT_EQ(QImage(folder.filePath(QStringLiteral("logo@2x.png")), "PNG"),
              QImage::fromData(CommittedDenseLogo(), "PNG"))
        << "logo@2x.png differs from what the generator makes now";
}

// Two separate runs must give identical bytes; a time or random value in the output would show up
// here.
TEST(AboutLogoGenerator, DrawsTheSameLogoEveryTime) {
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());
    const QString font = QStringLiteral(TARVIK_SOURCE_DIR "/resources/fonts/LiberationSans-Bold.ttf");
    ASSERT_EQ(ResourceFiles::Run(QStringLiteral(TARVIK_MAKE_LOGO), {first.path(), font}), QString());
    ASSERT_EQ(ResourceFiles::Run(QStringLiteral(TARVIK_MAKE_LOGO), {second.path(), font}), QString());
    const QByteArray made = ResourceFiles::Read(first.filePath(QStringLiteral("logo.jpg")));
    EXPECT_TRUE(IsSmallBaselineJfifLogo(made));
    EXPECT_TRUE(made == ResourceFiles::Read(second.filePath(QStringLiteral("logo.jpg"))));
}

TEST(AboutLogoGenerator, FailsWhenTheFontCannotBeLoaded) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The temporary folder is new, so the font named here does not exist in it.
    EXPECT_NE(ResourceFiles::Run(QStringLiteral(TARVIK_MAKE_LOGO),
                                 {folder.path(), folder.filePath(QStringLiteral("none.ttf"))}),
              QString());
    // A failed run must not leave a logo behind that could be taken for a good one.
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("logo.jpg"))));
}

}  // namespace
