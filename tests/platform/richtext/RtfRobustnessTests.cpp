// Damaged and hostile input: read as far as it makes sense, never a crash, hang or runaway memory.
#include "RtfDocumentBudgets.h"
#include "RtfTestSupport.h"

#include "platform/richtext/RtfGroupStack.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfPictureStore.h"
#include "platform/richtext/RtfTextWriter.h"
#include "platform/richtext/RtfTokenizer.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextTable>
#include <gtest/gtest.h>
#include <string>

namespace {

// The expected text is that of the whole document, so a case also fails on text that should have
// been skipped.
struct TextCase {
    const char* what;
    std::string rtf;
    QString text;
};

// Reserves the full length first, as some callers ask for a million pieces. Zero times gives an
// empty string.
std::string Repeated(const std::string& piece, size_t times) {
    std::string result;
    result.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) result += piece;
    return result;
}

}  // namespace

// Whatever was complete before the damage stays. A \\' takes hex digits as far as they go: "\\'zz"
// has none and leaves "zz" as text, while in "\\'4zb" the 4 is used up and "zb" remains. Once the
// document's own group is closed, nothing after it is read, not even a new group. A negative \\bin
// skips no bytes, so "xyz" is still text.
TEST(RtfRobustness, UnbalancedAndTruncatedInput) {
    const std::vector<TextCase> cases = {
        {"closing braces missing", "{\\rtf1 {\\b abc", "abc"},
        {"extra closing braces end the document", "{\\rtf1 a}}}b{c}", "a"},
        {"closing brace before anything", "{\\rtf1}}x", ""},
        {"truncated after a backslash", "{\\rtf1 ab\\", "ab"},
        {"truncated inside \\'", "{\\rtf1\\ansicpg1251 ab\\'c", "ab"},
        {"\\' without hex digits", "{\\rtf1 a\\'zzb}", "azzb"},
        {"\\' with one hex digit", "{\\rtf1 a\\'4zb}", "azb"},
        {"truncated inside a control word", "{\\rtf1 ab\\pa", "ab"},
        {"truncated after \\u", "{\\rtf1 a\\u1055", QString::fromUtf8("aП")},
        {"truncated inside a skipped group", "{\\rtf1 a{\\*\\foo {b", "a"},
        {"truncated inside a picture", "{\\rtf1 a{\\pict\\pngblip 8950", "a"},
        {"truncated inside a field", "{\\rtf1 a{\\field{\\*\\fldinst HYPERLINK \"x", "a"},
        // A table at the very start still has the document's first, empty paragraph before it.
        {"truncated inside a table", "{\\rtf1\\trowd\\cellx100\\intbl a\\cell b", "\na\nb\n"},
        {"\\bin longer than the rest", "{\\rtf1 a\\bin999999 xyz}", "a"},
        {"negative \\bin", "{\\rtf1 a\\bin-5 xyz}", "axyz"},
        {"\\row and \\cell without a table", "{\\rtf1 a\\row b\\nestrow c}", "abc"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextOf(*ReadRtf(c.rtf)), c.text);
    }
}

// A value out of range must not cost the text around it. In the fallback case the count is far
// larger than the group, so " abc" is skipped, but skipping stops at the closing brace and "d" is
// shown. With an impossible code page, byte e9 is still read as "é".
TEST(RtfRobustness, HugeParametersAreClamped) {
    const std::vector<TextCase> cases = {
        {"font size", "{\\rtf1\\fs99999999999999999999 a}", "a"},
        {"negative font size", "{\\rtf1\\fs-99999999999999999999 a}", "a"},
        {"indents", "{\\rtf1\\li99999999999\\fi-99999999999\\sb2147483647\\sl-2147483648 a}", "a"},
        {"fallback count: the group's rest is skipped", "{\\rtf1{\\uc2147483647\\u1055 abc}d}",
         QString::fromUtf8("Пd")},
        {"font and colour numbers", "{\\rtf1\\f-2147483648\\cf2147483647\\cb-1 a}", "a"},
        {"code page", "{\\rtf1\\ansicpg2147483647 a\\'e9}", QString::fromUtf8("aé")},
        {"cell edges and table nesting", "{\\rtf1\\trowd\\cellx99999999999\\intbl\\itap99999999 a\\cell}", "\na\n"},
        {"picture sizes", "{\\rtf1{\\pict\\pngblip\\picwgoal2147483647\\picscalex2147483647 00}a}", "a"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextOf(*ReadRtf(c.rtf)), c.text);
    }
    const auto sized = ReadRtf("{\\rtf1\\fs99999999999999999999 a}");
    // An upper bound is enough here: the parameter itself saturates, and this shows that the size
    // made from it is limited too.
    EXPECT_LE(FormatOf(*sized, "a").fontPointSize(), 1638.0);
}

// Checks the tokenizer alone, below any limits the reader sets for single control words. The third
// number is the largest that fits and must come through unchanged.
TEST(RtfRobustness, ParametersSaturateAtThirtyTwoBits) {
    RtfTokenizer tokenizer("\\fs99999999999999999999\\li-99999999999999999999\\sb2147483647 ");
    EXPECT_EQ(tokenizer.Next().parameter, 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // sign before it would have a wider type.
    EXPECT_EQ(tokenizer.Next().parameter, -2147483647 - 1);
    EXPECT_EQ(tokenizer.Next().parameter, 2147483647);
    // The space after the last number belongs to the control word, so no text token comes before
    // the end.
    EXPECT_EQ(tokenizer.Next().kind, RtfToken::End);
}

TEST(RtfRobustness, DeepNestingNeedsNoRecursion) {
    const size_t depth = 1000000;
    // A million groups opened and not closed; the text on both sides of them must still join.
    const std::string open = "{\\rtf1 a" + Repeated("{", depth) + "b";
    EXPECT_EQ(TextOf(*ReadRtf(open)), "ab");
    // As many closing braces as were opened lead back to the document's own group, so "c" is still
    // inside it. A reader that lost count of them would end the document early and drop the "c".
    EXPECT_EQ(TextOf(*ReadRtf(open + Repeated("}", depth) + "c}")), "abc");
    // Below the limit every group has a state of its own; beyond it groups share the deepest one.
    const size_t limit = RtfGroupStack::kMaxGroupDepth;
    // With the document's group, "x" stands limit - 1 groups deep, just below the limit. One brace
    // closes its group before "y", and limit - 3 more lead back to the document's group for "z".
    const std::string within = "{\\rtf1" + Repeated("{", limit - 2) + "\\b x}y" + Repeated("}", limit - 3) + "z}";
    const auto inside = ReadRtf(within);
    EXPECT_EQ(TextOf(*inside), "xyz");
    EXPECT_EQ(FormatOf(*inside, "x").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(*inside, "y").fontWeight(), QFont::Normal);
    // Here "x" is limit + 4 groups deep and "y" one less, both past the limit, so the bold set for
    // "x" is still in force at "y". The remaining limit + 2 braces lead back to the document's
    // group, where "z" must be normal: groups without a state of their own still have to be
    // counted when they close.
    const std::string beyond = "{\\rtf1" + Repeated("{", limit + 3) + "\\b x}y" + Repeated("}", limit + 2) + "z}";
    const auto shared = ReadRtf(beyond);
    EXPECT_EQ(TextOf(*shared), "xyz");
    EXPECT_EQ(FormatOf(*shared, "y").fontWeight(), QFont::Bold);
    EXPECT_EQ(FormatOf(*shared, "z").fontWeight(), QFont::Normal);
    // Braces inside a skipped group must be counted as well, or the first closing one would end
    // the skipping too soon. "b" shows that reading goes on after the right brace.
    const std::string skipped = "{\\rtf1 a{\\*\\foo" + Repeated("{", depth) + Repeated("}", depth) + "}b}";
    EXPECT_EQ(TextOf(*ReadRtf(skipped)), "ab");
}

TEST(RtfRobustness, DeeplyNestedTablesStopWhereLayoutStaysQuick) {
    // Layout time doubles with each level of nesting; the levels kept lay out in milliseconds.
    for (const int depth : {20, 1000000}) {
        SCOPED_TRACE(depth);
        const auto document = ReadRtf("{\\rtf1\\intbl\\itap" + std::to_string(depth) + " deep\\nestcell\\nestrow}");
        const auto tables = TablesOf(*document);
        // Both depths must give the same number of tables, the limit itself. The test ends here if
        // not, since the last table is used below.
        ASSERT_EQ(tables.size(), RtfTextWriter::kMaxTableNesting);
        // Relies on TablesOf listing the outer table before the one inside it.
        for (qsizetype level = 1; level < tables.size(); ++level)
            EXPECT_EQ(tables[level]->parentFrame(), tables[level - 1]) << "each table inside the one before";
        // The text asked for a deeper level than is kept, and must end up in the innermost table
        // there is.
        EXPECT_EQ(CellText(tables.back(), 0, 0), "deep");
    }
}

// Two full tables and three rows over. The limit depends on the number of columns, so it is asked
// for with the 2 columns that the rows define.
TEST(RtfRobustness, LongTableContinuesInTablesOfLimitedLength) {
    // Each table is as long as the builder allows; together they hold every row, in order.
    const int rows = 2 * RtfDocumentBuilder::RowsPerTable(2) + 3;
    std::string rtf = "{\\rtf1";
    // Each row's first cell holds the row's number in the whole run, so a lost, repeated or
    // misplaced row shows at the seams checked below.
    for (int row = 0; row < rows; ++row)
        rtf += "\\trowd\\cellx1000\\cellx2000\\intbl " + std::to_string(row) + "\\cell b\\cell\\row";
    const auto document = ReadRtf(rtf + "\\pard after}");
    const auto tables = TablesOf(*document);
    ASSERT_EQ(tables.size(), 3);
    EXPECT_EQ(tables[0]->rows(), RtfDocumentBuilder::RowsPerTable(2));
    EXPECT_EQ(tables[2]->rows(), 3);
    EXPECT_EQ(tables[2]->columns(), 2);
    // The rows that go on in a new table keep the column widths of the first one.
    EXPECT_EQ(tables[2]->format().columnWidthConstraints(), tables[0]->format().columnWidthConstraints());
    // Numbers count from 0, so the second table opens with the number of rows in the first. The
    // third ends with rows - 1, in its row 2.
    EXPECT_EQ(CellText(tables[1], 0, 0), QString::number(RtfDocumentBuilder::RowsPerTable(2)));
    EXPECT_EQ(CellText(tables[2], 2, 0), QString::number(rows - 1));
    EXPECT_EQ(document->lastBlock().text(), "after");
    for (int position = tables[0]->lastPosition(); position < tables[1]->firstPosition(); ++position)
        EXPECT_FALSE(document->characterAt(position).isLetterOrNumber()) << "nothing between the parts";
}

// A table is a full grid, so padding each row to the widest one could cost far more than the input
// holds. A row of 256 cells and 100 rows of one would make 101 * 256 = 25856 cells in a single
// table, where 256 + 100 = 356 were written. The same holds for a definition of 256 columns over
// rows that fill one.
TEST(RtfRobustness, TablesHaveNoMoreCellsThanTheTextFills) {
    struct CellCase {
        const char* what;
        std::string rtf;
        int cellsWritten;
    };
    const std::string wideDefinition = "\\trowd" + Repeated("\\cellx100", 256) + "\\intbl";
    const std::vector<CellCase> cases = {
        {"rows of one cell under a definition of many", wideDefinition + Repeated("\\cell\\row", 100), 100},
        {"a wide row, then short ones", "\\intbl" + Repeated("\\cell", 256) + "\\row" + Repeated("\\cell\\row", 100),
         356},
        {"short rows, then a wide one", "\\intbl" + Repeated("\\cell\\row", 100) + Repeated("\\cell", 256) + "\\row",
         356},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = ReadRtf("{\\rtf1" + c.rtf + "}");
        int cells = 0;
        // Rows times columns counts the whole grid, with any cells that were added as padding.
        for (QTextTable* table : TablesOf(*document)) cells += table->rows() * table->columns();
        EXPECT_LE(cells, c.cellsWritten);
    }
}

// Cells past the column limit lose their borders but not their text. The first kMaxColumns - 1
// cells hold one "x" each, and the last column takes the other 1000 - (kMaxColumns - 1).
TEST(RtfRobustness, ManyCellsInARowStayInTheLastColumn) {
    const auto document = ReadRtf("{\\rtf1\\intbl " + Repeated("x\\cell ", 1000) + "\\row}");
    const auto tables = TablesOf(*document);
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0]->columns(), RtfDocumentBuilder::kMaxColumns);
    EXPECT_EQ(CellText(tables[0], 0, 0), "x");
    EXPECT_EQ(CellText(tables[0], 0, RtfDocumentBuilder::kMaxColumns - 1).count(u'x'),
              1000 - RtfDocumentBuilder::kMaxColumns + 1);
}

// Floods of one piece, each enough to pass a budget on its own: the document stays within every
// budget, and the text read before the flood stays at its start. What any other bytes make is the rtf
// fuzz target's to find: it holds every document to the same budgets.
TEST(RtfRobustness, FloodsStayWithinTheBudgets) {
    using Builder = RtfDocumentBuilder;
    // The number of times is an int because the builder's limits go into it; it is cast to size_t
    // where the text is built.
    struct Flood {
        const char* what;
        std::string piece;
        int times;
    };
    // Most counts are a budget plus 100, so the flood surely goes past it. "wordy " has 6
    // characters, so its flood is 12 times the longest paragraph. A note makes two paragraphs,
    // hence half that budget. For pictures, the division gives how many of the largest size fit;
    // one more passes the budget, and one is to spare.
    const Flood floods[] = {
        {"paragraph marks", "\\par ", Builder::kMaxParagraphs + 100},
        {"line breaks", "\\line ", Builder::kMaxLineBreaks + 100},
        {"both", "\\par\\line ", Builder::kMaxLineBreaks},
        {"cells", "\\intbl x\\cell ", Builder::kMaxTableCells + 100},
        {"rows", "\\intbl\\cell\\row ", Builder::kMaxTableCells + 100},
        {"nested rows", "\\intbl\\itap2\\nestcell\\nestrow\\cell\\row ", Builder::kMaxTableCells},
        {"words without a paragraph mark", "wordy ", 2 * Builder::kMaxParagraphLength},
        {"text boxes, each a frame", "{\\shp{\\*\\shpinst{\\shptxt x\\par y}}}", Builder::kMaxTableCells + 100},
        {"notes, each two paragraphs after the text", "a\\chftn{\\footnote\\chftn x\\par y}",
         Builder::kMaxParagraphs / 2 + 100},
        // A rectangle drawn as large as a picture is shown.
        {"pictures",
         "{\\pict\\wmetafile8\\picwgoal245760\\pichgoal245760 "
         "0100"
         "0900"
         "0003"
         "1d000000"
         "0000"
         "07000000"
         "0000"
         "05000000"
         "0b02"
         "0000"
         "0000"
         "05000000"
         "0c02"
         "3200"
         "6400"
         "07000000"
         "1b04"
         "3200"
         "6400"
         "0000"
         "0000"
         "03000000"
         "0000}",
         int(RtfPictureStore::kMaxDocumentPixels / RtfPicture::kMaxRasterPixels) + 2},
    };
    for (const Flood& flood : floods) {
        SCOPED_TRACE(flood.what);
        // "Start " comes before the flood, so a budget that runs out must cut what follows and not
        // what was already read.
        const auto document = ReadRtf("{\\rtf1 Start " + Repeated(flood.piece, size_t(flood.times)) + "}");
        const QString text = TextOf(*document);
        // The paragraph may turn out to sit in a table, after the document's first, empty paragraph.
        EXPECT_EQ(text.mid(text.indexOf(QRegularExpression(QStringLiteral("[^\n]"))), 6), "Start ");
        EXPECT_EQ(RtfDocumentBudgets::Broken(*document), "");
    }
}
