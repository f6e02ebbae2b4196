// Tables, hyperlinks and pictures.
#include "PictureTestSupport.h"
#include "RtfTestSupport.h"

#include "platform/richtext/RtfField.h"
#include "platform/pictures/JpegScaledDecoder.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfPictureStore.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>
#include <string>

namespace {

// The image formats in the document, in order.
QList<QTextImageFormat> ImagesOf(const QTextDocument& document) {
    // A picture stands in the text as one object replacement character whose character format is
    // an image format, so walking the fragments of each block finds it. Going on with block.next()
    // also enters table cells.
    QList<QTextImageFormat> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (format.isImageFormat()) images.append(format.toImageFormat());
        }
    }
    return images;
}

// The format holds just a name; the document is asked for the resource behind it.
// ReadingDecodesNothing relies on this request being what decodes the picture. A picture that
// cannot be decoded comes back as a null image.
QImage ResourceImage(const QTextDocument& document, const QTextImageFormat& format) {
    return document.resource(QTextDocument::ImageResource, QUrl(format.name())).value<QImage>();
}

// The left column is blue and the rest red, so pixel (0, 0) tells whether the picture arrived with
// its colours and its left side in place.
QImage TwoColourImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    for (int y = 0; y < height; ++y) image.setPixel(0, y, qRgb(0, 0, 255));
    return image;
}

// A Windows metafile of 100 x 50 units with a rectangle over all of it: black pen, white brush.
// clang-format off
const QByteArray kRectangleWmf = QByteArray::fromHex(
    "0100" "0900" "0003" "1d000000" "0000" "07000000" "0000"
    "05000000" "0b02" "0000" "0000"
    "05000000" "0c02" "3200" "6400"
    "07000000" "1b04" "3200" "6400" "0000" "0000"
    "03000000" "0000");
// clang-format on

// The largest size a picture is shown at, in twips: 16384 pixels.
const std::string kHugeMetafile = "{\\pict\\wmetafile8\\picwgoal245760\\pichgoal245760 " + Hex(kRectangleWmf) + "}";

// Each row brings its own definition. The last \pard has no \intbl, which is what takes "after"
// out of the table.
const std::string kTwoByTwo =
    "{\\rtf1 before\\par"
    "\\trowd\\trgaph108\\cellx1500\\cellx3000\\pard\\intbl a\\cell b\\cell\\row"
    "\\trowd\\trgaph108\\cellx1500\\cellx3000\\pard\\intbl c\\cell d\\par e\\cell\\row"
    "\\pard after}";

}  // namespace

TEST(RtfTables, RowsAndCellsBecomeATable) {
    const auto document = ReadRtf(kTwoByTwo);
    const auto tables = TablesOf(*document);
    ASSERT_EQ(tables.size(), 1);
    QTextTable* table = tables[0];
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_EQ(CellText(table, 0, 0), "a");
    EXPECT_EQ(CellText(table, 0, 1), "b");
    EXPECT_EQ(CellText(table, 1, 0), "c");
    // The \par inside the cell starts a second paragraph of the same cell, not a new cell or row.
    EXPECT_EQ(CellText(table, 1, 1), "d\ne");
    const auto widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    // \cellx gives a cell's right edge in twips, and 15 twips make a pixel: (1500 - 0) / 15 = 100,
    // then (3000 - 1500) / 15 = 100. \trgaph takes nothing off the width.
    EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 100));
    EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 100));
    EXPECT_EQ(document->begin().text(), "before");
    EXPECT_EQ(document->lastBlock().text(), "after");
}

TEST(RtfTables, RowDefinitionAfterTheCellsAndInsideGroups) {
    // pandoc puts each row in a group and each cell's paragraph in its own; Word 2002 repeats
    // the row definition inside a group right before \row.
    const auto document = ReadRtf(
        "{\\rtf1{\\trowd\\cellx1000\\cellx2000\\intbl{{\\pard\\intbl A\\par}\\cell}{{\\pard\\intbl B\\par}\\cell}"
        "\\intbl\\row}"
        "\\pard\\intbl C\\cell D\\cell E\\cell\\pard\\intbl{\\trowd\\cellx1000\\cellx2000\\cellx3000\\row}"
        "\\pard after}");
    // The first row's definition is inside a group that closes with the row, and the second row's
    // comes after its cells. Both rows must still join into one table.
    const auto tables = TablesOf(*document);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0]->rows(), 2);
    // The rows have two and three cells; the wider one sets the number of columns.
    EXPECT_EQ(tables[0]->columns(), 3);
    // The \par before \cell ends the paragraph "A", so the cell closes with an empty second
    // paragraph, seen here as the trailing newline.
    EXPECT_EQ(CellText(tables[0], 0, 0), "A\n");
    EXPECT_EQ(CellText(tables[1 - 1], 1, 2), "E");
    EXPECT_EQ(document->lastBlock().text(), "after");
}

TEST(RtfTables, ColumnWidthsAtTheEndsOfTheNumberRange) {
    // A cell from far left of the margin to the largest edge there is: as wide as a column may be.
    const auto document =
        ReadRtf("{\\rtf1\\trowd\\trleft-2147483648\\cellx2147483647\\cellx-5\\intbl a\\cell b\\cell\\row}");
    // From -2147483648 to 2147483647 is 4294967295 twips, more than 32 bits hold signed or
    // unsigned arithmetic on int can give, so the subtraction needs a wider type before the result
    // is capped at 16384 pixels.
    const auto widths = TablesOf(*document)[0]->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_EQ(widths[0], QTextLength(QTextLength::FixedLength, 16384));
    // The edge at -5 lies left of the one before it. That leaves no positive width to fix, so the
    // column follows its contents.
    EXPECT_EQ(widths[1].type(), QTextLength::VariableLength);
}

TEST(RtfTables, CellsBeyondTheDefinitionAddColumns) {
    // Qt needs a width for every column; those the definition does not give follow their contents.
    const auto document = ReadRtf(
        "{\\rtf1\\trowd\\cellx1500\\cellx3000\\intbl a\\cell b\\cell c\\cell\\row"
        "\\intbl d\\cell e\\cell f\\cell g\\cell h\\cell\\row}");
    // The first row has three cells for two defined edges, and the second has five cells and no
    // \trowd of its own. The table must be as wide as the longest row.
    QTextTable* table = TablesOf(*document)[0];
    EXPECT_EQ(table->columns(), 5);
    EXPECT_EQ(CellText(table, 1, 4), "h");
    const auto widths = table->format().columnWidthConstraints();
    // The list has an entry for each of the five columns, although the definition gives edges for
    // two.
    ASSERT_EQ(widths.size(), 5);
    EXPECT_EQ(widths[1], QTextLength(QTextLength::FixedLength, 100));
    EXPECT_EQ(widths[4].type(), QTextLength::VariableLength);
}

// The inner row is written the other way round from the outer one: its cells end with \nestcell,
// and its definition follows them in \nesttableprops, closed by \nestrow. \itap gives the depth, 2
// for the inner cells and 1 again for "tail". The \nonesttables group is for readers without
// nested tables and must add no paragraph.
TEST(RtfTables, NestedTable) {
    const auto document = ReadRtf(
        "{\\rtf1\\trowd\\cellx2000\\cellx4000\\pard\\intbl outer\\cell"
        "\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\cellx1000\\nestrow}"
        "{\\nonesttables\\par}\\pard\\intbl\\itap1 tail\\cell\\row\\pard after}");
    const auto tables = TablesOf(*document);
    // The outer table is expected first, so the indexes below depend on the order TablesOf gives.
    ASSERT_EQ(tables.size(), 2);
    QTextTable* outer = tables[0];
    QTextTable* inner = tables[1];
    EXPECT_EQ(outer->rows(), 1);
    EXPECT_EQ(outer->columns(), 2);
    EXPECT_EQ(inner->rows(), 1);
    EXPECT_EQ(inner->columns(), 2);
    EXPECT_EQ(CellText(inner, 0, 0), "x");
    EXPECT_EQ(CellText(inner, 0, 1), "y");
    // The inner table's first position is looked up in the outer table: it must fall in column 1,
    // the cell that was open when \itap2 came, not in the finished cell "outer".
    EXPECT_EQ(outer->cellAt(inner->firstPosition()).column(), 1);
    // The cell also holds the inner table, so just the end of its text is compared.
    EXPECT_TRUE(CellText(outer, 0, 1).endsWith("tail"));
    EXPECT_EQ(document->lastBlock().text(), "after");
}

// Merged cells keep their own \cell in the text: "wide" is followed by an empty cell for \clmrg,
// and the second row ends with an empty one for \clvmrg. Dropping these without counting them
// would move the later texts one column to the left.
TEST(RtfTables, MergedAndShadedCells) {
    const auto document = ReadRtf(
        "{\\rtf1{\\colortbl;\\red0\\green128\\blue0;}"
        "\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\clvmgf\\clcbpat1\\cellx3000\\pard\\intbl wide\\cell\\cell v\\cell\\row"
        "\\trowd\\cellx1000\\cellx2000\\clvmrg\\cellx3000\\pard\\intbl p\\cell q\\cell\\cell\\row}");
    const auto tables = TablesOf(*document);
    ASSERT_EQ(tables.size(), 1);
    QTextTable* table = tables[0];
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    EXPECT_EQ(table->cellAt(0, 2).rowSpan(), 2);
    // \clcbpat1 counts from the empty entry before the first semicolon of the colour table, which
    // is number 0, so number 1 is the green defined after it.
    EXPECT_EQ(table->cellAt(0, 2).format().background().color(), QColor(0, 128, 0));
    // The span in the first row belongs to that row alone; below it the first two columns stay
    // separate cells.
    EXPECT_EQ(CellText(table, 1, 1), "q");
}

TEST(RtfTables, CellEdgesAsTheRowDefinitionDrawsThem) {
    // The first cell has a line below and a thick one on the left; the table's own border words
    // and a paragraph border after the row definition draw nothing.
    const auto document = ReadRtf(
        "{\\rtf1\\trowd\\trbrdrt\\brdrs\\clbrdrb\\brdrs\\clbrdrl\\brdrw60\\brdrs\\clbrdrr\\brdrnone\\cellx1000"
        "\\cellx2000\\brdrb\\brdrs\\intbl a\\cell b\\cell\\row}");
    QTextTable* table = TablesOf(*document)[0];
    EXPECT_EQ(table->format().border(), 0);
    const QTextTableCellFormat first = table->cellAt(0, 0).format().toTableCellFormat();
    // A \brdrs without \brdrw gives a line of one pixel.
    EXPECT_EQ(first.bottomBorder(), 1);
    // \brdrw60 is 60 / 15 = 4 pixels. The width comes before \brdrs here, so the order of the two
    // must not matter.
    EXPECT_EQ(first.leftBorder(), 4);
    EXPECT_EQ(first.topBorder(), 0);
    // \brdrnone names the edge but draws nothing on it, and must not take over the width or style
    // of the left edge before it.
    EXPECT_EQ(first.rightBorder(), 0);
    const QTextTableCellFormat second = table->cellAt(0, 1).format().toTableCellFormat();
    // \cellx closes the properties of one cell, so the line below the first does not carry over to
    // the second. The \brdrb after the last \cellx belongs to the paragraph.
    EXPECT_EQ(second.bottomBorder(), 0);
}

// With HYPERLINK, a space and two quotes around it, the instruction is as long as a field keeps.
const std::string kLongestAddress = "https://x.org/" + std::string(RtfField::kMaxInstructionLength - 26, 'a');

// Each field is put between two words, so the text check shows that the instruction stays hidden
// and the result is kept. In the longest case, the 12 characters around the address and the 14
// before its run of letters make up the 26 taken off, so the instruction has exactly
// kMaxInstructionLength characters.
TEST(RtfHyperlinks, FieldResultBecomesALink) {
    struct LinkCase {
        const char* what;
        std::string field;
        QString href;
    };
    // A doubled backslash in the RTF is one backslash of the instruction, so \o, \t and \l are
    // switches of the field. The arguments of \o and \t must not be taken for the address, while
    // that of \l becomes a fragment with # in front.
    const std::vector<LinkCase> cases = {
        {"quoted address", "{\\field{\\*\\fldinst{HYPERLINK \"https://x.org/a b\"}}{\\fldrslt{\\ul site}}}",
         "https://x.org/a b"},
        {"WordPad's bare address", "{\\field{\\*\\fldinst{HYPERLINK https://x.org }}{\\fldrslt{site}}}",
         "https://x.org"},
        {"switches with arguments",
         "{\\field{\\*\\fldinst HYPERLINK \"https://x.org\" \\\\o \"tip\" \\\\t \"_blank\"}{\\fldrslt site}}",
         "https://x.org"},
        {"bookmark", "{\\field{\\*\\fldinst HYPERLINK \\\\l \"rules\"}{\\fldrslt site}}", "#rules"},
        {"lower-case field name", "{\\field{\\*\\fldinst hyperlink \"mailto:a@b.c\"}{\\fldrslt site}}", "mailto:a@b.c"},
        {"\\plain inside the result keeps the link",
         "{\\field{\\*\\fldinst HYPERLINK \"https://x.org\"}{\\fldrslt\\plain site}}", "https://x.org"},
        {"an instruction as long as allowed",
         "{\\field{\\*\\fldinst HYPERLINK \"" + kLongestAddress + "\"}{\\fldrslt site}}",
         QString::fromStdString(kLongestAddress)},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = ReadRtf("{\\rtf1 see " + c.field + " now}");
        EXPECT_EQ(TextOf(*document), "see site now");
        const QTextCharFormat link = FormatOf(*document, "site");
        EXPECT_TRUE(link.isAnchor());
        EXPECT_EQ(link.anchorHref(), c.href);
        // The link ends with the field's group; the text after it must not inherit the anchor.
        EXPECT_FALSE(FormatOf(*document, "now").isAnchor());
    }
}

// The result is shown as plain text whenever no target comes out. The second case is one character
// longer than the limit, and it gives no link at all instead of a link to a shortened address.
TEST(RtfHyperlinks, OtherFieldsAreNoLinks) {
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"another kind of field", "{\\field{\\*\\fldinst PAGE}{\\fldrslt site}}"},
        {"an instruction longer than a field keeps",
         "{\\field{\\*\\fldinst HYPERLINK \"" + kLongestAddress + "a\"}{\\fldrslt site}}"},
        // The target is worked out once, when the first result begins.
        {"instruction text after the result",
         "{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt}{\\*\\fldinst \"https://x.org\"}{\\fldrslt site}}"},
    };
    for (const auto& [what, field] : cases) {
        SCOPED_TRACE(what);
        const auto document = ReadRtf("{\\rtf1 " + field + "}");
        EXPECT_EQ(TextOf(*document), "site");
        EXPECT_FALSE(FormatOf(*document, "site").isAnchor());
    }
}

TEST(RtfPictures, ShownAtTheirGivenSize) {
    const QImage image = TwoColourImage(4, 2);
    // The expected size is that of the image format, in pixels: 600 / 15 = 40 by 300 / 15 = 20.
    // With \picscalex50 and \picscaley200, these become 40 * 50 / 100 = 20 and 20 * 200 / 100 =
    // 40.
    struct PictureCase {
        const char* what;
        std::string pict;
        QSizeF size;
        // JPEG compression changes pixel values, so its case turns the pixel comparison off and
        // checks sizes alone.
        bool lossless = true;
    };
    const std::string png = Hex(Encoded(image, "PNG"));
    const std::string jpeg = Hex(Encoded(image, "JPG"));
    const QByteArray pngBytes = Encoded(image, "PNG");
    // The split after seven hex digits falls in the middle of a byte, so the first digit has to be
    // kept across the line break. After \bin, one space ends the control word and then exactly the
    // counted bytes follow raw, whatever characters they contain.
    const std::vector<PictureCase> cases = {
        {"PNG at its goal size", "\\pict\\pngblip\\picw4\\pich2\\picwgoal600\\pichgoal300 " + png, {40, 20}},
        {"goal size scaled", "\\pict\\pngblip\\picwgoal600\\pichgoal300\\picscalex50\\picscaley200 " + png, {20, 40}},
        {"no goal: the picture's own pixels", "\\pict\\pngblip " + png, {4, 2}},
        {"hex split across lines",
         "\\pict\\pngblip\\picwgoal60\\pichgoal30 " + png.substr(0, 7) + "\r\n" + png.substr(7),
         {4, 2}},
        {"JPEG", "\\pict\\jpegblip\\picwgoal60\\pichgoal30 " + jpeg, {4, 2}, false},
        {"binary data",
         "\\pict\\pngblip\\picwgoal60\\pichgoal30\\bin" + std::to_string(pngBytes.size()) + " " +
             pngBytes.toStdString(),
         {4, 2}},
        {"inside \\shppict with the fallback skipped",
         "{\\*\\shppict{\\pict\\pngblip " + png + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}",
         {4, 2}},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = ReadRtf("{\\rtf1 a{" + c.pict + "}b}");
        EXPECT_EQ(TextOf(*document), QString::fromUtf8("a\uFFFCb"));
        const auto images = ImagesOf(*document);
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(QSizeF(images[0].width(), images[0].height()), c.size);
        const QImage shown = ResourceImage(*document, images[0]);
        // The goal size changes how large the picture is shown, not its data: even the case shown
        // at 40 x 20 keeps its 4 x 2 pixels.
        EXPECT_EQ(shown.size(), image.size());
        if (c.lossless) {
            // A decoder may choose another pixel format, and images of different formats can
            // compare unequal, so the format is made the same first.
            EXPECT_EQ(shown.convertToFormat(image.format()), image);
        }
    }
}

// Where word processors put pictures: in the text, in \shppict with a fallback for older readers,
// and in shapes, whose picture shows as a paragraph of its own where the shape is anchored.
TEST(RtfPictures, ShownWhereverWritersPutThem) {
    // The picture and its fallback hold the same pixels and differ just in goal size, 40 x 20
    // against 20 x 20, so the size tells which of them was shown.
    const std::string png = Hex(Encoded(TwoColourImage(4, 2), "PNG"));
    const std::string pict = "{\\pict\\pngblip\\picwgoal600\\pichgoal300 " + png + "}";
    const std::string fallback = "{\\pict\\pngblip\\picwgoal300\\pichgoal300 " + png + "}";
    // Builds a shape from its position words and properties. The result group says "fallback", so
    // that word in the text means the shape's own picture was not used.
    const auto shape = [&](const std::string& box, const std::string& properties) {
        return "{\\shp{\\*\\shpinst" + box + "{\\sp{\\sn shapeType}{\\sv 75}}" + properties +
               "{\\sp{\\sn wzName}{\\sv Photo}}}{\\shprslt fallback}}";
    };
    const std::string pib = "{\\sp{\\sn pib}{\\sv " + pict + "}}";
    // The box is (1600 - 100) / 15 = 100 by 750 / 15 = 50 pixels, a size that neither picture has
    // by itself.
    const std::string box = "\\shpleft100\\shptop0\\shpright1600\\shpbottom750";
    struct Case {
        const char* what;
        std::string rtf;
        QString text;
        std::vector<QSizeF> sizes;
    };
    const QString picture = QString::fromUtf8("\uFFFC");
    // A shape's picture gets its own paragraph without leaving an empty one beside it, at the
    // start or the end of the surrounding text. Shapes in a group are shown at the picture's own
    // size, with or without a box of their own, while a single shape's box wins over goal and
    // scale. \nonshppict is skipped just when a \shppict before it has shown something.
    const std::vector<Case> cases = {
        {"in the text", "a" + pict + "b", "a" + picture + "b", {{40, 20}}},
        {"\\shppict, its fallback skipped",
         "a{\\*\\shppict" + pict + "}{\\nonshppict" + fallback + "}b",
         "a" + picture + "b",
         {{40, 20}}},
        {"a fallback with nothing before it", "a{\\nonshppict" + fallback + "}b", "a" + picture + "b", {{20, 20}}},
        {"a fallback after a \\shppict that shows nothing",
         "a{\\*\\shppict{\\pict\\macpict 0102}}{\\nonshppict" + fallback + "}b",
         "a" + picture + "b",
         {{20, 20}}},
        {"a shape's picture in its box, the result skipped",
         "a" + shape(box, pib) + "b",
         "a\n" + picture + "\nb",
         {{100, 50}}},
        {"a shape without a box: the picture's own size",
         "a" + shape("", pib) + "b",
         "a\n" + picture + "\nb",
         {{40, 20}}},
        {"a shape without a picture shows its result",
         "a" + shape(box, "{\\sp{\\sn fillColor}{\\sv 255}}") + "b",
         "afallbackb",
         {}},
        {"a fill picture is no picture of the shape",
         "a" + shape(box, "{\\sp{\\sn fillBlip}{\\sv " + pict + "}}") + "b",
         "afallbackb",
         {}},
        {"shapes of a group, each in its own paragraph",
         "a{\\shpgrp{\\*\\shpinst" + box + "{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright5\\shpbottom5" + pib +
             "}}{\\shp{\\*\\shpinst" + pib + "}}}{\\shprslt fallback}}b",
         "a\n" + picture + "\n" + picture + "\nb",
         {{40, 20}, {40, 20}}},
        {"anchored at the start of its paragraph, as LibreOffice writes it",
         "{\\field{\\*\\fldinst SHAPE }{\\fldrslt " + shape(box, pib) + "}}beside\\par after",
         picture + "\nbeside\nafter",
         {{100, 50}}},
        {"anchored at the end, with AbiWord's frame properties",
         "beside " +
             shape(box, "{\\sp{\\sn pib}{\\sv {\\pict\\pngblip\\picwgoal2268\\picscalex1417 " + png +
                            "}}}{\\abiframeprops frame-type:image; xpos:0in}") +
             "\\par after",
         "beside \n" + picture + "\nafter",
         {{100, 50}}},
        {"AbiWord's frame properties outside a shape", "a{\\abiframeprops wrap-mode:wrapped-both}b", "ab", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = ReadRtf("{\\rtf1 " + c.rtf + "}");
        EXPECT_EQ(TextOf(*document), c.text);
        std::vector<QSizeF> sizes;
        for (const QTextImageFormat& image : ImagesOf(*document)) {
            sizes.emplace_back(image.width(), image.height());
            EXPECT_EQ(ResourceImage(*document, image).pixel(0, 0), qRgb(0, 0, 255));
        }
        // Comparing the whole lists checks the number and order of the pictures too; an empty list
        // means that none may appear.
        EXPECT_EQ(sizes, c.sizes);
    }
}

TEST(RtfPictures, DeviceIndependentBitmap) {
    // 2 x 1 pixels at 24 bits: blue then white, one row padded to 8 bytes.
    const QByteArray dib = QByteArray::fromHex(
        "28000000"
        "02000000"
        "01000000"
        "0100"
        "1800"
        "00000000"
        "08000000"
        "00000000"
        "00000000"
        "00000000"
        "00000000"
        "ff0000"
        "ffffff"
        "0000");
    // The data starts with the bitmap's info header; the file header of a .bmp file is not part of
    // it.
    const auto document = ReadRtf("{\\rtf1{\\pict\\dibitmap0\\picw2\\pich1 " + Hex(dib) + "}}");
    const auto images = ImagesOf(*document);
    ASSERT_EQ(images.size(), 1);
    const QImage shown = ResourceImage(*document, images[0]);
    EXPECT_EQ(shown.size(), QSize(2, 1));
    // Such a bitmap stores each pixel as blue, green, red. Taking the bytes in the opposite order
    // would turn this pixel red, while the white one beside it would look the same.
    EXPECT_EQ(QColor(shown.pixel(0, 0)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shown.pixel(1, 0)), QColor(255, 255, 255));
}

TEST(RtfPictures, MetafileDrawnAtItsShownSize) {
    const auto document = ReadRtf("{\\rtf1{\\pict\\wmetafile8\\picw2646\\pich1323\\picwgoal600\\pichgoal300 " +
                                  Hex(kRectangleWmf) + "}}");
    const auto images = ImagesOf(*document);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(QSizeF(images[0].width(), images[0].height()), QSizeF(40, 20));
    const QImage shown = ResourceImage(*document, images[0]);
    // A metafile is drawn at exactly the shown size, unlike the bitmaps of the next test, which
    // keep twice that.
    EXPECT_EQ(shown.size(), QSize(40, 20));
    EXPECT_EQ(QColor(shown.pixel(20, 10)), QColor(Qt::white));
    // QColor made from a pixel value ignores its alpha, so the check above would not notice a
    // see-through pixel.
    EXPECT_EQ(qAlpha(shown.pixel(20, 10)), 255);
}

TEST(RtfPictures, KeepNoMorePixelsThanShowingNeeds) {
    // Shown at 40 x 20 pixels, bitmaps keep twice that for screens of higher density.
    const QImage image = TwoColourImage(400, 200);
    const std::string shown = "\\picwgoal600\\pichgoal300 ";
    struct RasterCase {
        const char* what;
        std::string pict;
        QSize pixels;
    };
    // Twice 40 x 20 gives 80 x 40. Cutting 14 bytes off the BMP removes its file header and leaves
    // what \dibitmap holds. The metafile would need 16384 x 16384 pixels and is held to 2048 x
    // 2048, which is kMaxRasterPixels.
    const std::vector<RasterCase> cases = {
        {"PNG", "{\\pict\\pngblip" + shown + Hex(Encoded(image, "PNG")) + "}", {80, 40}},
        {"JPEG", "{\\pict\\jpegblip" + shown + Hex(Encoded(image, "JPG")) + "}", {80, 40}},
        {"device-independent bitmap",
         "{\\pict\\dibitmap0" + shown + Hex(Encoded(image, "BMP").mid(14)) + "}",
         {80, 40}},
        {"metafile shown as large as can be", kHugeMetafile, {2048, 2048}},
    };
    for (const RasterCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = ReadRtf("{\\rtf1 " + c.pict + "}");
        const auto images = ImagesOf(*document);
        ASSERT_EQ(images.size(), 1);
        EXPECT_EQ(ResourceImage(*document, images[0]).size(), c.pixels);
    }
}

TEST(RtfPictures, ReadingDecodesNothing) {
    RtfPictureStore* store = nullptr;
    const auto document = ReadRtf("{\\rtf1 " + kHugeMetafile + "}", &store);
    // The picture is already in the document here, yet none of the budget is spent.
    EXPECT_EQ(store->PixelsLeft(), RtfPictureStore::kMaxDocumentPixels);
    ASSERT_EQ(ImagesOf(*document).size(), 1);
    // The returned image is not needed; asking for it is what makes the store decode and pay for
    // it.
    ResourceImage(*document, ImagesOf(*document)[0]);
    EXPECT_EQ(store->PixelsLeft(), RtfPictureStore::kMaxDocumentPixels - RtfPicture::kMaxRasterPixels);
}

TEST(RtfPictures, DecodingStopsAtTheDocumentBudget) {
    // The division rounds down to whole pictures. Writing twice as many makes sure the budget runs
    // out halfway.
    const qint64 fitting = RtfPictureStore::kMaxDocumentPixels / RtfPicture::kMaxRasterPixels;
    std::string rtf = "{\\rtf1 ";
    for (qint64 picture = 0; picture < 2 * fitting; ++picture) rtf += kHugeMetafile;
    const auto document = ReadRtf(rtf + "}");
    const auto images = ImagesOf(*document);
    // Pictures past the budget keep their place in the text; they just have no image to give.
    EXPECT_EQ(images.size(), 2 * fitting);
    qint64 pixels = 0, decoded = 0;
    for (const QTextImageFormat& format : images) {
        const QImage shown = ResourceImage(*document, format);
        decoded += shown.isNull() ? 0 : 1;
        // A null image has width and height 0, so it adds nothing to the sum.
        pixels += qint64(shown.width()) * shown.height();
    }
    EXPECT_EQ(decoded, fitting);
    EXPECT_LE(pixels, RtfPictureStore::kMaxDocumentPixels);
}

TEST(RtfPictures, TheBudgetCountsEveryPixelDecoded) {
    // Qt decodes a PNG whole before scaling it: each of these costs its 2048 x 2048 pixels and the
    // 2 x 2 it keeps. A JPEG is decoded at an eighth of its size, so ten of them fit.
    const QSize large(2048, 2048);
    // Ten pictures are written for each case, so this number must not pass ten: a larger
    // kMaxDocumentPixels would need more pictures in the loop below.
    const qint64 fitting = RtfPictureStore::kMaxDocumentPixels / (large.width() * large.height() + 2 * 2);
    QImage image(large, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    struct BudgetCase {
        const char* what;
        const char* blip;
        QByteArray bytes;
        qint64 decoded;
    };
    const std::vector<BudgetCase> cases = {
        {"PNG", "\\pngblip", Encoded(image, "PNG"), fitting},
        {"JPEG", "\\jpegblip", Encoded(image, "JPG"), 10},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string rtf = "{\\rtf1 ";
        for (int picture = 0; picture < 10; ++picture)
            rtf += std::string("{\\pict") + c.blip + "\\picwgoal15\\pichgoal15 " + Hex(c.bytes) + "}";
        const auto document = ReadRtf(rtf + "}");
        const auto images = ImagesOf(*document);
        EXPECT_EQ(images.size(), 10);
        qint64 decoded = 0;
        for (const QTextImageFormat& format : images) {
            const QImage shown = ResourceImage(*document, format);
            if (shown.isNull()) continue;
            ++decoded;
            // A goal of 15 twips is one pixel, and bitmaps keep twice the shown size.
            EXPECT_EQ(shown.size(), QSize(2, 2));
        }
        EXPECT_EQ(decoded, c.decoded);
    }
}

TEST(RtfPictures, JpegDecodedAtTheSmallestEighthThatCoversTheShownSize) {
    struct ScaleCase {
        QSize wanted;
        QSize decoded;
    };
    // For 400 x 200, one eighth is 50 x 25 and two eighths are 100 x 50. A width of 51 is one too
    // many for the first step, so it takes the second, though the height would fit. Wanting more
    // than the picture has gives its full size, never an enlarged one.
    const std::vector<ScaleCase> cases = {
        {{1, 1}, {50, 25}},    {{50, 25}, {50, 25}},     {{51, 1}, {100, 50}},
        {{80, 40}, {100, 50}}, {{400, 200}, {400, 200}}, {{800, 400}, {400, 200}},
    };
    const QByteArray jpeg = Encoded(TwoColourImage(400, 200), "JPG");
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::pair(c.wanted.width(), c.wanted.height())));
        EXPECT_EQ(JpegScaledDecoder::ScaledSize({400, 200}, c.wanted), c.decoded);
        // The decoder must deliver the size that ScaledSize announces, so both are held to the
        // same expectation.
        EXPECT_EQ(JpegScaledDecoder::Decode(jpeg, c.wanted, RtfPicture::kMaxPixels).size(), c.decoded);
    }
    // The limit counts the JPEG's full 80000 pixels: 79999 refuses it, although decoding for 1 x 1
    // would give just 50 x 25.
    EXPECT_TRUE(JpegScaledDecoder::Decode(jpeg, {1, 1}, 400 * 200 - 1).isNull()) << "more pixels than allowed";
    // A file cut after 200 bytes gives no image at all, not one with its lower part missing.
    EXPECT_TRUE(JpegScaledDecoder::Decode(jpeg.left(200), {1, 1}, RtfPicture::kMaxPixels).isNull()) << "cut short";
}

TEST(RtfPictures, UnreadablePicturesAreLeftOut) {
    const std::vector<std::string> cases = {
        "{\\pict\\pngblip 89504e470d0a1a0aDEADBEEF}",
        "{\\pict\\jpegblip ffd8ffe000}",
        "{\\pict\\macpict 0102030405}",
        "{\\pict\\wmetafile8 0100090000}",
        "{\\pict\\emfblip 01000000}",
        "{\\pict\\pngblip}",
        "{\\pict\\pngblip\\bin999999 89504e}",
    };
    for (const std::string& pict : cases) {
        SCOPED_TRACE(pict);
        const auto document = ReadRtf("{\\rtf1 a" + pict + "b}");
        EXPECT_TRUE(ImagesOf(*document).isEmpty());
        // The last case claims far more binary data than there is, so the "b" after the picture
        // may be swallowed with it. What came before has to survive in each case.
        EXPECT_TRUE(TextOf(*document).startsWith("a"));
    }
}
