// The help page as LibreOffice, AbiWord and pandoc save it (tests/fixtures/rtf-writers/README.md):
// every file loads into the rich text view as the game loads Readme.rtf, without an error, and shows
// the page's text, its table and a caption for each picture of its case, and nothing of the groups
// the writers keep for themselves.
#include "platform/widgets/RichEdit.h"
#include "platform/base/Exceptions.h"

#include <QDir>
#include <QTextTable>
#include <gtest/gtest.h>
#include <map>

namespace {

const QString kFolder = QStringLiteral(TARVIK_RTF_WRITER_FIXTURES);

// Captions of each case's pictures: "Рисунок 1." and on.
const std::map<QString, int> kCaptions = {{"text", 0}, {"screenshot", 1}, {"photo", 1}, {"emf", 1},
                                          {"wmf", 1},  {"scaled", 1},     {"three", 3}, {"inline", 2}};

int TableCount(const QTextDocument& document) {
    int tables = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) tables += qobject_cast<QTextTable*>(frame) != nullptr;
    return tables;
}

}  // namespace

TEST(RtfWriterFiles, EveryFileShowsThePage) {
    const QStringList files = QDir(kFolder).entryList({"*.rtf"}, QDir::Files, QDir::Name);
    ASSERT_GE(files.size(), 30);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        TRichEdit edit;
        try {
            edit.LoadFromFile(kFolder + "/" + name);
        } catch (const Exception& error) {
            ADD_FAILURE() << "refused: " << error.Message().toStdString();
            continue;
        }
        const QString text = edit.document()->toPlainText();
        for (const char* part : {"Правила игры «Тарвик»", "бросает две кости", "в четыре раза больше ставки",
                                 "Иначе ставка проиграна.", "Выплата", "4 × ставка", "деньги кончились"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
        // Writers' own groups and shape properties are never text.
        for (const char* word : {"frame-type", "abiframeprops", "shapeType", "wzName", "fillBlip", "pib"})
            EXPECT_FALSE(text.contains(QLatin1String(word))) << word;
        EXPECT_EQ(TableCount(*edit.document()), 1);

        const QString caseName = name.section('-', -1).chopped(4);
        ASSERT_TRUE(kCaptions.count(caseName)) << caseName.toStdString();
        for (int number = 1; number <= 3; ++number)
            EXPECT_EQ(text.contains(QString::fromUtf8("Рисунок %1.").arg(number)), number <= kCaptions.at(caseName))
                << number;
    }
}
