/*
 * Checks the size TImage2000 takes when Scale is written, against hand-worked cases and against
 * the integer computation in ExactFit. Fitted drives a real control through its setters; the sweep
 * calls the static FitFactor for every small combination and then sends the telling ones through
 * Fitted as well. The last two tests pin the initial state and show which writes change the size.
 */
#include "ExactFit.h"
#include "controls/Image2000.h"
#include "controls/Real48.h"
#include "platform/pictures/Bitmap.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

struct FitCase {
    const char* what;
    int pictureWidth;  // 0: no picture
    int pictureHeight;
    uint16_t maxWidth;
    uint16_t maxHeight;
    int width;
    int height;
};

// Found by googletest through its name and signature; a failing case is then shown by its
// description.
void PrintTo(const FitCase& c, std::ostream* out) { *out << c.what; }

// With width 0 the bitmap is never touched, so the control keeps its empty picture.
void GivePicture(TImage2000& control, int width, int height) {
    if (width > 0) control.Picture()->Bitmap()->SetSize(width, height);
}

// The control with a picture and box, after writing Scale true, as a stored layout restores it.
FitSize Fitted(int pictureWidth, int pictureHeight, uint16_t maxWidth, uint16_t maxHeight) {
    TImage2000 control;
    // A starting size that none of the expected results shares, so a control that was never fitted
    // shows up.
    control.resize(71, 71);
    GivePicture(control, pictureWidth, pictureHeight);
    control.setMaxHeight(maxHeight);
    control.setMaxWidth(maxWidth);
    // Written last, because the fit uses the picture and box as they are at this moment.
    control.setScale(true);
    EXPECT_TRUE(control.Stretch());
    return {control.Width(), control.Height()};
}

class Image2000Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Image2000Fit, SizesTheControl) {
    const FitCase& c = GetParam();
    EXPECT_EQ(Fitted(c.pictureWidth, c.pictureHeight, c.maxWidth, c.maxHeight), (FitSize{c.width, c.height})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, Image2000Fit,
                         testing::Values(FitCase{"factors 1/3 and 2/3", 300, 150, 100, 100, 100, 50},
                                         FitCase{"fits already", 50, 40, 100, 100, 50, 40},
                                         FitCase{"0.4: 1.2 rounds to 1", 5, 3, 2, 100, 2, 1},
                                         FitCase{"default box of 1", 71, 71, 1, 1, 1, 1},
                                         FitCase{"box equal to the picture", 100, 60, 100, 60, 100, 60},
                                         FitCase{"empty picture", 0, 0, 1, 1, 0, 0},
                                         FitCase{"empty picture in a box of 0: 0/0 sets no limit", 0, 0, 0, 0, 0, 0},
                                         FitCase{"box of width 0", 5, 3, 0, 100, 0, 0},
                                         FitCase{"half rounds to even", 5, 4, 5, 2, 2, 2},
                                         FitCase{"3 x round40(1/6) is above 0.5", 6, 3, 1, 100, 1, 1},
                                         FitCase{"picture of the maximum box", 65535, 1, 65535, 65535, 65535, 1}));

// Every small picture and box: the control agrees with the exact-rational 40-bit computation, and
// there are cases where that rounding decides the size against exact and double arithmetic.
TEST(Image2000Fit, AgreesWithExactRationalRoundingAndFindsTheCasesItDecides) {
    // Kept as whole cases, because they are run again through a real control after the sweep.
    std::vector<FitCase> decidedAgainstDouble;
    int decidedAgainstExact = 0, disagreements = 0;
    // 24 x 24 pictures in 25 x 25 boxes make 360000 combinations; the boxes start at 0 to include
    // the factor 0.
    for (int width = 1; width <= 24; ++width)
        for (int height = 1; height <= 24; ++height)
            for (uint16_t maxWidth = 0; maxWidth <= 24; ++maxWidth)
                for (uint16_t maxHeight = 0; maxHeight <= 24; ++maxHeight) {
                    const Real48 factor = TImage2000::FitFactor(width, height, maxWidth, maxHeight);
                    const FitSize ours{factor.RoundedProduct(uint32_t(width)), factor.RoundedProduct(uint32_t(height))};
                    const FitSize expected = FitWith40BitFactors(width, height, maxWidth, maxHeight);
                    // Counted rather than expected one by one, so a wrong rounding gives one
                    // failure and not thousands.
                    if (!(ours == expected)) ++disagreements;
                    if (!(expected == FitExactly(width, height, maxWidth, maxHeight))) ++decidedAgainstExact;
                    if (!(expected == FitInDoubles(width, height, maxWidth, maxHeight)))
                        decidedAgainstDouble.push_back(
                            {"", width, height, maxWidth, maxHeight, int(expected.width), int(expected.height)});
                }
    EXPECT_EQ(disagreements, 0);
    // Without such cases the sweep could not tell 40-bit rounding from exact arithmetic, and
    // agreement would prove little.
    EXPECT_GT(decidedAgainstExact, 0);
    // Stops here when the list is empty, since the loop below would then pass without checking
    // anything.
    ASSERT_FALSE(decidedAgainstDouble.empty());
    for (const FitCase& c : decidedAgainstDouble)
        EXPECT_EQ(Fitted(c.pictureWidth, c.pictureHeight, c.maxWidth, c.maxHeight), (FitSize{c.width, c.height}))
            << c.pictureWidth << " x " << c.pictureHeight << " in " << c.maxWidth << " x " << c.maxHeight;
}

TEST(Image2000, ConstructedWithABoxOf1AndNoScale) {
    const TImage2000 control;
    EXPECT_EQ(control.MaxHeight(), 1);
    EXPECT_EQ(control.MaxWidth(), 1);
    EXPECT_FALSE(control.Scale());
    EXPECT_FALSE(control.Stretch());
}

// Writing false leaves the size alone both before and after a fit. The box of 10 set later would
// give 10 x 5, yet the control stays at 100 x 50 and Stretch stays on.
TEST(Image2000, OnlyWritingScaleFitsAndNothingUndoesAFit) {
    TImage2000 control;
    control.resize(71, 71);
    GivePicture(control, 300, 150);
    control.setMaxWidth(100);
    control.setMaxHeight(100);
    control.setScale(false);
    EXPECT_EQ(control.size(), QSize(71, 71));
    EXPECT_FALSE(control.Stretch());
    control.setScale(true);
    EXPECT_EQ(control.size(), QSize(100, 50));
    control.setMaxWidth(10);
    control.setMaxHeight(10);
    control.setScale(false);
    EXPECT_EQ(control.size(), QSize(100, 50));
    EXPECT_TRUE(control.Stretch());
}

}  // namespace
