// Plain text goes into the document in pieces as it is decoded: the paragraphs are those of the
// whole text wherever the pieces end.
#include "platform/richtext/PlainTextParagraphs.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

struct Limits {
    qsizetype length;
    int lines;
    int lineBreaks;
    qsizetype unbroken;
};

// By default, paragraphs of at most 10 characters and 3 lines, 4 line breaks in all.
std::vector<QString> Paragraphs(const QString& text, qsizetype piece, Limits limits = {10, 3, 4, 100}) {
    QTextDocument document;
    PlainTextParagraphs paragraphs(document, limits.length, limits.lines, limits.lineBreaks, limits.unbroken);
    for (qsizetype at = 0; at < text.size(); at += piece) paragraphs.Add(QStringView(text).mid(at, piece));
    paragraphs.Finish();
    std::vector<QString> texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) texts.push_back(block.text());
    return texts;
}

}  // namespace

TEST(PlainTextParagraphs, PiecesEndingAnywhereGiveTheParagraphsOfTheWhole) {
    const QChar br = QChar::LineSeparator;
    struct Case {
        const char* what;
        QString text;
        std::vector<QString> paragraphs;
    };
    const std::vector<Case> cases = {
        {"lines, line ends of each kind, an overlong line with a space far back, the break budget",
         "ab\r\ncd\ref\n\ngh ij klmnop\r\n" + QString(23, u'x') + "\n1\n2\n3\n4\n5",
         {QString("ab%1cd%1ef").arg(br), "", "gh ij klmn", "op", QString(10, u'x'), QString(10, u'x'),
          "xxx" + QString(br) + "1" + br + "2 3", "4 5"}},
        {"NUL is no text", QString("a") + QChar(0) + "b\r" + QChar(0) + "\nc", {QString("ab%1%1c").arg(br)}},
        {"a line end at the very end", "ab\r\n", {QString("ab%1").arg(br)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const qsizetype piece : {c.text.size(), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(11)}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(Paragraphs(c.text, piece), c.paragraphs);
        }
    }
}

// Qt lays out a run without a place to break in time growing with the square of its length.
TEST(PlainTextParagraphs, RunsWithoutSpacesBreakEveryFewCharacters) {
    const QChar br = QChar::LineSeparator;
    const Limits limits = {100, 3, 2, 4};  // runs of at most 4 characters, 2 line breaks in all
    struct Case {
        const char* what;
        QString text;
        std::vector<QString> paragraphs;
    };
    const std::vector<Case> cases = {
        {"past the break budget, a space",
         "abcdefghijklmn opqrstuvw",
         {QString("abcd%1efgh%1ijkl mn opqr stuv w").arg(br)}},
        {"a line end and a space start a new run", "abcdef\ngh ijkl", {QString("abcd%1ef%1gh ijkl").arg(br)}},
        {"NUL is no part of a run", QString("ab") + QChar(0) + "cd", {"abcd"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const qsizetype piece : {c.text.size(), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5)}) {
            SCOPED_TRACE(piece);
            EXPECT_EQ(Paragraphs(c.text, piece, limits), c.paragraphs);
        }
    }
}
