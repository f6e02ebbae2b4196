/*
 * Checks the die faces at three points: the committed files, the copies compiled into the
 * program's Qt resources, and fresh output of the generator. One table of pip positions drives the
 * tests of both the 64-pixel bitmaps and the double-size PNGs, so the two are held to the same
 * layout. For the bitmaps, a flood fill gathers the black areas; one that touches the border
 * counts as outline and the others as pips, which are then sorted into a 3 x 3 grid.
 */
#include "ResourceDib.h"
#include "ResourceFiles.h"

#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using ResourceFiles::Le32;

constexpr int Side = 64;
constexpr qsizetype FileHeaderSize = 14;
// Header 40, palette 64 and 64 rows of 32 bytes: 40 + 64 + 2048 = 2152.
constexpr qsizetype DibSize = 2152;
// 14 + 40 + 64 = 118, the value the file header has to give as the start of its pixels.
constexpr qsizetype PixelsOffset = FileHeaderSize + ResourceDib::HeaderSize + ResourceDib::PaletteSize;

struct FaceCase {
    int pips;
    // Where the pips sit on a 3 x 3 grid, by row then column: "TL" top left, "C" centre, ...
    std::vector<std::string> cells;
};

const FaceCase Faces[] = {
    {1, {"C"}},
    {2, {"TR", "BL"}},
    {3, {"TR", "C", "BL"}},
    {4, {"TL", "TR", "BL", "BR"}},
    {5, {"TL", "TR", "C", "BL", "BR"}},
    {6, {"TL", "TR", "L", "R", "BL", "BR"}},
};

// Google Test finds this by argument-dependent lookup and prints a parameter as "K3" instead of
// dumping its bytes.
void PrintTo(const FaceCase& face, std::ostream* out) { *out << 'K' << face.pips; }

QString FileName(int pips) { return QStringLiteral("K%1.bmp").arg(pips); }
QString DenseFileName(int pips) { return QStringLiteral("K%1@2x.png").arg(pips); }

// During the fill x and y are running sums; they become the centre of the area once they are
// divided by `pixels`.
struct Blob {
    double x = 0, y = 0;
    int pixels = 0;
    bool touchesEdge = false;
};

// Connected black areas, four-neighbour connectivity.
std::vector<Blob> BlackBlobs(const QByteArray& bmp) {
    std::vector<bool> seen(Side * Side, false);
    std::vector<Blob> blobs;
    const auto black = [&](int x, int y) {
        return ResourceDib::PixelAt(bmp, PixelsOffset, Side, Side, x, y) == ResourceDib::Black;
    };
    for (int start = 0; start < Side * Side; ++start) {
        if (seen[start] || !black(start % Side, start / Side)) {
            continue;
        }
        Blob blob;
        std::vector<int> pending{start};
        // A pixel is marked when it is queued, not when it is taken out, so two neighbours cannot
        // queue it twice and distort the count and the centre.
        seen[start] = true;
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            const int x = at % Side, y = at / Side;
            // Adding a half uses the middle of the pixel: an area over columns 28 to 35 is centred
            // on exactly 32.
            blob.x += x + 0.5;
            blob.y += y + 0.5;
            ++blob.pixels;
            blob.touchesEdge = blob.touchesEdge || x == 0 || y == 0 || x == Side - 1 || y == Side - 1;
            const int neighbours[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& [nx, ny] : neighbours) {
                // The range checks come first because they keep the index into `seen` valid; at x
                // = 0 the left neighbour would otherwise land in the row above.
                if (nx >= 0 && ny >= 0 && nx < Side && ny < Side && !seen[ny * Side + nx] && black(nx, ny)) {
                    seen[ny * Side + nx] = true;
                    pending.push_back(ny * Side + nx);
                }
            }
        }
        // The starting pixel is always counted, so the divisor is at least 1.
        blob.x /= blob.pixels;
        blob.y /= blob.pixels;
        blobs.push_back(blob);
    }
    return blobs;
}

// The grid lines lie at 64 / 3 = 21.33 and 42.67. A centre at x = 48, y = 16 is in column 2 and
// row 0, which is "TR".
std::string Cell(const Blob& pip) {
    const auto third = [](double at) { return at < Side / 3.0 ? 0 : at < Side * 2 / 3.0 ? 1 : 2; };
    static const char* const names[3][3] = {{"TL", "T", "TR"}, {"L", "C", "R"}, {"BL", "B", "BR"}};
    return names[third(pip.y)][third(pip.x)];
}

class DieFaceFile : public testing::TestWithParam<FaceCase> {
protected:
    QByteArray bmp = ResourceFiles::Committed(QStringLiteral("dice/") + FileName(GetParam().pips));
};

TEST_P(DieFaceFile, IsAnUncompressed4BitBitmapOf64By64WithA2152ByteDib) {
    // Fatal here and in the tests below, since the header and pixel reads rely on the full length.
    ASSERT_EQ(bmp.size(), FileHeaderSize + DibSize);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    EXPECT_EQ(Le32(bmp, 2), static_cast<uint32_t>(bmp.size()));
    EXPECT_EQ(Le32(bmp, 10), static_cast<uint32_t>(PixelsOffset));
    EXPECT_TRUE(ResourceDib::IsVgaDib4(bmp, FileHeaderSize, Side, Side));
    // The format allows zero in this field for uncompressed data; otherwise it is 64 rows * 32
    // bytes = 2048.
    const uint32_t imageSize = Le32(bmp, FileHeaderSize + 20);
    EXPECT_TRUE(imageSize == 0 || imageSize == 2048) << imageSize;
}

TEST_P(DieFaceFile, ShowsAWhiteFaceInsideARoundedBlackOutline) {
    ASSERT_EQ(bmp.size(), FileHeaderSize + DibSize);
    const auto pixel = [&](int x, int y) { return ResourceDib::PixelAt(bmp, PixelsOffset, Side, Side, x, y); };
    for (const auto& [x, y] : {std::pair{0, 0}, {Side - 1, 0}, {0, Side - 1}, {Side - 1, Side - 1}}) {
        EXPECT_NE(pixel(x, y), ResourceDib::Black) << "corner " << x << "," << y << " is not cut round";
    }
    for (const auto& [x, y] : {std::pair{Side / 2, 0}, {0, Side / 2}, {Side - 1, Side / 2}, {Side / 2, Side - 1}}) {
        EXPECT_EQ(pixel(x, y), ResourceDib::Black) << "no outline at " << x << "," << y;
    }
    EXPECT_EQ(pixel(Side / 2, 6), ResourceDib::White);
    const std::vector<Blob> blobs = BlackBlobs(bmp);
    // An outline broken into two pieces that both reach the border would count as 2, and a missing
    // one as 0.
    EXPECT_EQ(std::count_if(blobs.begin(), blobs.end(), [](const Blob& b) { return b.touchesEdge; }), 1)
        << "the outline must be one closed line";
}

TEST_P(DieFaceFile, HasItsRoundPipsInTheirPlaces) {
    ASSERT_EQ(bmp.size(), FileHeaderSize + DibSize);
    std::vector<std::string> cells;
    for (const Blob& blob : BlackBlobs(bmp)) {
        if (!blob.touchesEdge) {
            cells.push_back(Cell(blob));
            // Keeps a small black speck in the right cell from passing as a pip.
            EXPECT_GT(blob.pixels, 50) << "pip at " << cells.back() << " is too small to be a pip";
        }
    }
    std::vector<std::string> expected = GetParam().cells;
    // The fill finds areas in scan order, which need not be the table's order. Sorting removes
    // that difference but keeps repeats, so two areas in one cell still fail.
    std::sort(cells.begin(), cells.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(cells, expected);
}

TEST_P(DieFaceFile, IsCompiledInAsABitmapResourceNamedAfterTheFace) {
    // Two empty arrays would compare equal below, so the committed file must have content.
    EXPECT_FALSE(bmp.isEmpty());
    EXPECT_EQ(ResourceFiles::Read(QStringLiteral(":/BITMAP/K%1").arg(GetParam().pips)), bmp);
}

// The face drawn for screens of twice the density: 128 x 128 in full colour, the same face.
class DenseDieFaceFile : public testing::TestWithParam<FaceCase> {
protected:
    // Has to stay declared before `face`, which is decoded from it: members are initialised in
    // order of declaration.
    QByteArray png = ResourceFiles::Committed(QStringLiteral("dice/") + DenseFileName(GetParam().pips));
    QImage face = QImage::fromData(png, "PNG");
};

TEST_P(DenseDieFaceFile, HasTwiceTheSideWithTheTableGreenInItsCorners) {
    // An undecodable PNG gives a null image of size 0 x 0 and stops here, before any pixel is
    // read.
    ASSERT_EQ(face.size(), QSize(2 * Side, 2 * Side));
    for (const auto& [x, y] : {std::pair{0, 0}, {2 * Side - 1, 0}, {0, 2 * Side - 1}, {2 * Side - 1, 2 * Side - 1}}) {
        EXPECT_EQ(face.pixelColor(x, y), QColor(0, 128, 0)) << x << "," << y;
    }
    EXPECT_EQ(face.pixelColor(Side, 1), QColor(Qt::black)) << "no outline at the top";
}

TEST_P(DenseDieFaceFile, HasItsPipsWhereTheBitmapHasThem) {
    ASSERT_EQ(face.size(), QSize(2 * Side, 2 * Side));
    static const char* const names[3][3] = {{"TL", "T", "TR"}, {"L", "C", "R"}, {"BL", "B", "BR"}};
    const std::vector<std::string>& pips = GetParam().cells;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // All nine cells are checked, so a pip too many fails as well as one missing. For
            // "TR", row 0 and column 2, the sample is at (96, 32).
            const bool pip = std::find(pips.begin(), pips.end(), names[row][column]) != pips.end();
            // Cell centres of the 64-pixel face at 16, 32 and 48, twice that here.
            const QColor centre = face.pixelColor(2 * 16 * (column + 1), 2 * 16 * (row + 1));
            EXPECT_EQ(centre, pip ? QColor(Qt::black) : QColor(Qt::white)) << names[row][column];
        }
    }
}

TEST_P(DenseDieFaceFile, IsCompiledInBesideTheBitmapUnderQtsNameForIt) {
    EXPECT_FALSE(png.isEmpty());
    // Qt's suffix for double-density images is "@2x"; the alias follows the bitmap's and likewise
    // has no file extension.
    EXPECT_EQ(ResourceFiles::Read(QStringLiteral(":/BITMAP/K%1@2x").arg(GetParam().pips)), png);
}

// Names each case by its pip count, which must stay unique within Faces because Google Test
// refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(K, DenseDieFaceFile, testing::ValuesIn(Faces),
                         [](const testing::TestParamInfo<FaceCase>& info) { return std::to_string(info.param.pips); });

INSTANTIATE_TEST_SUITE_P(K, DieFaceFile, testing::ValuesIn(Faces),
                         [](const testing::TestParamInfo<FaceCase>& info) { return std::to_string(info.param.pips); });

TEST(DieFaceGenerator, WritesExactlyTheCommittedFaces) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An empty string is the result that counts as success. The files go to a temporary folder
    // that is deleted with `folder`, so the committed ones stay untouched.
    ASSERT_EQ(ResourceFiles::Run(QStringLiteral(TARVIK_MAKE_DICE), {folder.path()}), QString());
    for (int pips = 1; pips <= 6; ++pips) {
        const QByteArray made = ResourceFiles::Read(folder.filePath(FileName(pips)));
        EXPECT_FALSE(made.isEmpty()) << pips;
        EXPECT_TRUE(made == ResourceFiles::Committed(QStringLiteral("dice/") + FileName(pips)))
            << "K" << pips << ".bmp differs from what the generator makes now";
        const QImage dense(folder.filePath(DenseFileName(pips)), "PNG");
        // Two null images compare equal, so a missing file has to be caught before the comparison.
        EXPECT_FALSE(dense.isNull()) << pips;
        // The PNGs are compared as decoded images, unlike the bitmaps, which must match byte for
        // byte. The same picture compressed differently therefore still passes.
        EXPECT_EQ(dense,
                  QImage::fromData(ResourceFiles::Committed(QStringLiteral("dice/") + DenseFileName(pips)), "PNG"))
            << "K" << pips << "@2x.png differs from what the generator makes now";
    }
}

}  // namespace
