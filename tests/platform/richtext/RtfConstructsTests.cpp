// Text that a writer put in and that stands apart from the flow of paragraphs: text boxes, notes,
// list labels the reader makes, and fields without a stored result. Small files written by hand in
// the forms the format gives and word processors write (tests/fixtures/rtf-constructs/README.md);
// each case checks the text shown and where it stands.
#include "RtfTestSupport.h"

#include "platform/richtext/RtfEquation.h"

#include <QFile>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

std::unique_ptr<QTextDocument> ReadFixture(const char* name) {
    QFile file(QStringLiteral(TARVIK_SOURCE_DIR "/tests/fixtures/rtf-constructs/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    return ReadRtf(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// The text of the document's frames that are no tables, in document order.
QStringList FrameTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (qobject_cast<QTextTable*>(frame)) continue;
        QTextCursor cursor = frame->firstCursorPosition();
        cursor.setPosition(frame->lastPosition(), QTextCursor::KeepAnchor);
        texts.append(cursor.selectedText().replace(QChar::ParagraphSeparator, u'\n'));
    }
    return texts;
}

}  // namespace

TEST(RtfConstructs, TextBoxesStandInFramesWhereTheyAreAnchored) {
    struct BoxCase {
        const char* file;
        QString text;
        QStringList frames;
    };
    const std::vector<BoxCase> cases = {
        // The shape's result, an old drawing object with the same text for older readers, is skipped.
        {"textbox-shape.rtf",
         "Before the box.\nAnchor\nBox title\nBox text.\n after it.\nLast line.\n",
         {"Box title\nBox text."}},
        {"drawing-textbox.rtf", "Before.\nOld box text.\n After.\n", {"Old box text."}},
        // A frame's paragraph is positioned on the page; on one continuous page it stays in the flow.
        {"frame.rtf", "Text before.\nFramed paragraph.\nText after.\n", {}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.file);
        const auto document = ReadFixture(c.file);
        EXPECT_EQ(TextOf(*document), c.text);
        EXPECT_EQ(FrameTexts(*document), c.frames);
    }
    const auto shape = ReadFixture("textbox-shape.rtf");
    EXPECT_EQ(FormatOf(*shape, "Box title").fontWeight(), QFont::Bold) << "the box keeps its formatting";
}

TEST(RtfConstructs, TextBoxesInline) {
    struct InlineCase {
        const char* what;
        std::string rtf;
        QString text;
        int frames;
    };
    const std::vector<InlineCase> cases = {
        {"a box opening its paragraph leaves no empty line before it",
         "{\\rtf1 a\\par{\\shp{\\*\\shpinst{\\shptxt b}}}c}", "a\nb\nc", 1},
        {"a box ending its paragraph leaves no empty line after it",
         "{\\rtf1 a{\\shp{\\*\\shpinst{\\shptxt b}}}\\par c}", "a\nb\nc", 1},
        {"a box in a table cell stays in its cell", "{\\rtf1\\intbl x{\\shp{\\*\\shpinst{\\shptxt b}}}\\cell\\row}",
         "\nx\nb\n\n", 1},
        {"a shape without text is no box", "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn fFilled}{\\sv 1}}}}b}", "ab", 0},
        {"a box's tables become paragraphs", "{\\rtf1{\\shp{\\*\\shpinst{\\shptxt\\intbl x\\cell y\\cell\\row}}}}",
         "\nx\ny\n", 1},
        {"a box left open at the end", "{\\rtf1 a{\\shp{\\*\\shpinst{\\shptxt b", "a\nb\n", 1},
        {"a note begun in the document's own group ends with it, where it stands", "{\\rtf1 a\\footnote b}", "a\nb\n",
         1},
    };
    for (const InlineCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto document = ReadRtf(c.rtf);
        EXPECT_EQ(TextOf(*document), c.text);
        int frames = 0;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            QTextFrame* frame = QTextCursor(block).currentFrame();
            if (block == frame->firstCursorPosition().block() && frame != document->rootFrame() &&
                !qobject_cast<QTextTable*>(frame))
                ++frames;
        }
        EXPECT_EQ(frames, c.frames);
    }
}

TEST(RtfConstructs, NotesFollowTheTextNumberedAfterASeparator) {
    const auto document = ReadFixture("notes.rtf");
    // Footnotes first, then endnotes, each kind numbered in its own style (here lower roman); a note
    // with a mark of its own keeps it.
    EXPECT_EQ(TextOf(*document),
              "The bet pays four times1 the stake.\nSeven is special* here.\nEnds herei.\n"
              "\n1 When the sum equals the number.\n* A mark of its own.\ni An endnote.");
    QTextCursor mark = document->find("times1");
    mark.setPosition(mark.position() - 1);
    mark.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    EXPECT_EQ(mark.selectedText(), "1");
    EXPECT_EQ(mark.charFormat().verticalAlignment(), QTextCharFormat::AlignSuperScript);
    const QTextBlock separator = document->findBlockByNumber(3);
    EXPECT_TRUE(separator.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth));
}

TEST(RtfConstructs, NoteMarks) {
    const std::vector<std::pair<std::string, QString>> cases = {
        {"{\\rtf1 a\\chftn{\\footnote\\chftn  x}b\\chftn{\\footnote y}c}", "a1b2c\n\n1 x\n2 y"},
        {"{\\rtf1\\ftnnauc\\ftnstart3 a\\chftn{\\footnote\\chftn  x}}", "aC\n\nC x"},
        {"{\\rtf1 a{\\footnote\\pard x\\par y}b}", "ab\n\nx\ny"},
        {"{\\rtf1 a{\\v\\chftn}{\\footnote x}b}", "ab\n\nx"},
        // A second \\footnote in a note's group is a note in that note: it ends first.
        {"{\\rtf1 a{\\footnote x\\footnote y}b}", "ab\n\ny\nx"},
    };
    for (const auto& [rtf, text] : cases) {
        SCOPED_TRACE(rtf);
        EXPECT_EQ(TextOf(*ReadRtf(rtf)), text);
    }
}

TEST(RtfConstructs, ListLabelsMadeFromTheListTable) {
    const auto document = ReadFixture("lists.rtf");
    // Decimal, letters, roman with the number of the level above, a symbol font's bullet; a level
    // starts anew after a higher one; an override of another list, and one that starts at five.
    EXPECT_EQ(TextOf(*document),
              QString::fromUtf8(
                  "1.\tFirst\na)\tLetter\nb)\tLetter again\n1.i. Roman\n•\tBullet\n2.\tSecond\na)\tLetter restarted\n"
                  "I.\tUpper roman\nII.\tUpper roman two\nV.\tRestarted at five\n9.\tWritten label wins\n"));
    // Each level's indents, where the paragraph gives none.
    const QTextBlockFormat first = BlockFormatOf(*document, "First");
    EXPECT_EQ(first.leftMargin(), 720 / 15.0);
    EXPECT_EQ(first.textIndent(), -360 / 15.0);
    EXPECT_EQ(BlockFormatOf(*document, "Letter again").leftMargin(), 1440 / 15.0);
}

TEST(RtfConstructs, ListLabelsOfTheOlderNumbering) {
    const auto document = ReadFixture("old-numbering.rtf");
    // A run of numbered paragraphs counts on; a paragraph without numbering ends it.
    EXPECT_EQ(
        TextOf(*document),
        QString::fromUtf8("1.\tOne\n2.\tTwo\n•\tBullet\nPlain paragraph\n(A)\tLetter\n(X)\tWritten label wins\n"));
}

TEST(RtfConstructs, FieldsWithoutAStoredResult) {
    const auto document = ReadFixture("fields.rtf");
    // A formula shows its text; a page number shows nothing on the one page; a stored result is kept.
    EXPECT_EQ(TextOf(*document), QString::fromUtf8("Fraction: (a+b)/2.\nRoot: ∛x; square: x^2.\nSum: ∑_(i=1)^n i.\n"
                                                   "Page of one; stored 3.\nKept: one half.\n"));
    EXPECT_TRUE(FormatOf(*document, "one half").fontItalic());
}

TEST(RtfConstructs, FormulasInLinearForm) {
    const std::vector<std::pair<QString, QString>> cases = {
        {"\\f(1,2)", "1/2"},
        {"\\f(a+b,c d)", "(a+b)/(c d)"},
        {"\\r(x)", "√x"},
        {"\\r(4,a+b)", "∜(a+b)"},
        {"\\r(5,y)", "5√y"},
        {"e\\s\\up8(x)", "e^x"},
        {"a\\s\\do6(i)", "a_i"},
        {"\\i(0,1,x dx)", "∫_0^1 x dx"},
        {"\\i\\pr(k,,k)", "∏_k k"},
        {"\\b(x,y)", "(x,y)"},
        {"\\b\\lc\\{\\rc\\}(x)", "{x}"},
        {"\\b\\bc\\[(x)", "[x]"},
        {"\\l(a,b,c)", "a,b,c"},
        {"\\a\\al\\co2(1,2,3,4)", "1 2 3 4"},
        {"\\x(boxed)", "boxed"},
        {"\\f(\\r(2),2)", "(√2)/2"},
        {"\\(escaped\\, text\\)", "(escaped, text)"},
        {"\\f(1,2", "1/2"},
    };
    for (const auto& [equation, text] : cases) {
        SCOPED_TRACE(equation.toStdString());
        EXPECT_EQ(RtfEquationText(equation), text);
    }
}
