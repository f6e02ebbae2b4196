// Whole files as LibreOffice, pandoc and WordPad write them (see tests/fixtures/rtf/README.md):
// the same rules text with a heading, emphasis, a bulleted list, a table, a link and a picture.
#include "FixtureFiles.h"
#include "RtfTestSupport.h"

#include <QTextBlock>
#include <QTextImageFormat>
#include <QTextTable>
#include <gtest/gtest.h>

namespace {

// One row for each file: what differs between the writers. Checks that hold for all of them, such
// as two table columns and the bullet text, stand in the test body instead.
struct FixtureCase {
    const char* file;
    QString heading;
    double headingPoints;
    QString linkText;
    int tableRows;
    int pictures;
};

// Walks the fragments, which are runs of one character format, so equal pictures side by side
// would count once. A picture of the wrong size fails the test but is still counted.
int PictureCount(const QTextDocument& document, QSizeF expectedSize) {
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            EXPECT_EQ(QSizeF(format.toImageFormat().width(), format.toImageFormat().height()), expectedSize);
            ++count;
        }
    }
    return count;
}

}  // namespace

TEST(RtfFixtures, FilesOfRealWordProcessors) {
    const std::vector<FixtureCase> cases = {
        {"libreoffice.rtf", QString::fromUtf8("Правила игры"), 16, QString::fromUtf8("сайт игры"), 3, 1},
        {"pandoc.rtf", QString::fromUtf8("Правила игры"), 18, QString::fromUtf8("сайт игры"), 3, 1},
        {"wordpad.rtf", QString::fromUtf8("«Правила игры»"), 14, "https://example.org/tarvik", 2, 0},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        // The view handed to ReadRtf points into these bytes, so they have to stay alive through
        // the call.
        const QByteArray bytes = FixtureBytes(c.file);
        const auto document = ReadRtf(std::string_view(bytes.constData(), size_t(bytes.size())));
        const QString text = TextOf(*document);

        // Exact comparison of doubles works here because the expected sizes are whole points.
        EXPECT_EQ(FormatOf(*document, c.heading).fontPointSize(), c.headingPoints);
        const QTextCharFormat emphasis = FormatOf(*document, QString::fromUtf8("число"));
        // Bold or italic passes, as the cases don't say which of the two a file uses.
        EXPECT_TRUE(emphasis.fontWeight() == QFont::Bold || emphasis.fontItalic());
        // The label is part of the text: a bullet and a tab come before the item's words.
        EXPECT_TRUE(text.contains(QString::fromUtf8("•\tСумма равна числу"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8("•\tИначе ставка проиграна.")));
        EXPECT_GT(BlockFormatOf(*document, QString::fromUtf8("Иначе ставка")).leftMargin(), 0);

        const auto tables = TablesOf(*document);
        // Ends the test when the count is wrong, because the lines below index the first table.
        ASSERT_EQ(tables.size(), 1);
        EXPECT_EQ(tables[0]->rows(), c.tableRows);
        EXPECT_EQ(tables[0]->columns(), 2);
        EXPECT_TRUE(CellText(tables[0], 0, 0).startsWith(QString::fromUtf8("Сумма")));
        EXPECT_TRUE(CellText(tables[0], 0, 1).startsWith(QString::fromUtf8("Выплата")));

        const QTextCharFormat link = FormatOf(*document, c.linkText);
        EXPECT_TRUE(link.isAnchor());
        // The target is the same in all files, though the WordPad case finds it under the address
        // itself as link text.
        EXPECT_EQ(link.anchorHref(), "https://example.org/tarvik");
        // The size is checked inside the count, so a file that expects no pictures checks the
        // number alone.
        EXPECT_EQ(PictureCount(*document, {24, 12}), c.pictures);

        // This relies on the rules text having no question mark of its own; one in the result
        // would then come from the fallback after a Unicode character.
        EXPECT_FALSE(text.contains(u'?')) << "a Unicode fallback was shown";
        EXPECT_FALSE(text.contains(QLatin1String("Times New Roman"))) << "header tables were shown";
    }
}
