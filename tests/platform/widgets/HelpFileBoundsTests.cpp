// Help files made to freeze the game or fill its memory: each is refused at once or read into a
// document whose every piece the view lays out quickly. Small versions where the cost scales.
#include "HostileHelpFiles.h"
#include "RtfTestSupport.h"

#include "platform/widgets/RichEdit.h"
#include "platform/base/Exceptions.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/PlainTextReader.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// Far beyond what any of these takes on a busy machine, far below the minutes that laying out an
// unbounded paragraph takes. Under valgrind, which runs the program some fifty times slower,
// TARVIK_TIME_SCALE stretches it.
qint64 GenerousMilliseconds() {
    static const qint64 scale = std::max(1, qEnvironmentVariableIntValue("TARVIK_TIME_SCALE"));
    return 30000 * scale;
}

class HelpFileBounds : public ::testing::Test {
protected:
    HelpFileBounds() { edit_.resize(404, 257); }

    QString Write(const QByteArray& bytes) {
        const QString path = folder_.filePath("Readme.rtf");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Lays the whole document out, as the view does in the end, and says how long that took.
    qint64 LayoutMilliseconds() {
        QElapsedTimer clock;
        clock.start();
        edit_.document()->setTextWidth(380);
        edit_.document()->documentLayout()->documentSize();
        return clock.elapsed();
    }

    // The most characters in a row without a space or a line break.
    qsizetype LongestUnbrokenRun() const {
        qsizetype longest = 0;
        for (QTextBlock block = edit_.document()->begin(); block.isValid(); block = block.next()) {
            qsizetype run = 0;
            for (const QChar c : block.text()) {
                run = c.isSpace() ? 0 : run + 1;
                longest = std::max(longest, run);
            }
        }
        return longest;
    }

    qsizetype LongestParagraph() const {
        qsizetype longest = 0;
        for (QTextBlock block = edit_.document()->begin(); block.isValid(); block = block.next())
            longest = std::max<qsizetype>(longest, block.length() - 1);
        return longest;
    }

    QTemporaryDir folder_;
    TRichEdit edit_;
};

}  // namespace

#ifdef Q_OS_UNIX
TEST_F(HelpFileBounds, OnlyRegularFilesAreOpened) {
    const QString fifo = folder_.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = folder_.filePath("socket");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    struct Case {
        const char* what;
        QString path;
    };
    const std::vector<Case> cases = {
        {"a pipe nobody writes to: opening it must not wait", fifo},
        {"a socket", socketPath},
        {"a device that never ends", "/dev/zero"},
        {"a folder", folder_.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString link = folder_.filePath("Readme.rtf");
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.path, link));
        for (const QString& name : {c.path, link}) {
            edit_.LoadFromBytes("kept");
            try {
                edit_.LoadFromFile(name);
                ADD_FAILURE() << "opened " << name.toStdString();
            } catch (const EFOpenError& error) {
                EXPECT_EQ(error.Message(), "Cannot open file " + name);
            }
            EXPECT_EQ(edit_.toPlainText(), "kept");
        }
    }
    ::close(socket);
}
#endif

TEST_F(HelpFileBounds, EveryParagraphIsShortAndLaysOutQuickly) {
    // Unbroken, the long line would take minutes to lay out, and each empty line would be a paragraph.
    struct Case {
        const char* what;
        QByteArray bytes;
        qsizetype mostParagraphs;
    };
    const qsizetype size = 1 << 20;
    const std::vector<Case> cases = {
        {"NUL bytes, which are no text", HostileHelpFiles::NulBytes(size), 1},
        {"one long line, with its line breaks", HostileHelpFiles::OneLongLine(size),
         1 + (size + size / RtfDocumentBuilder::kMaxUnbrokenLength) / (RtfDocumentBuilder::kMaxParagraphLength - 1)},
        {"empty lines", HostileHelpFiles::EmptyLines(size), 1 + size / PlainTextReader::kMaxLinesPerParagraph},
        {"empty rich text paragraphs", HostileHelpFiles::EmptyParagraphs(size),
         RtfDocumentBuilder::kMaxParagraphs + size / RtfDocumentBuilder::kMaxParagraphLength + 1},
        {"tables nested deeper than shown", HostileHelpFiles::NestedTables(2000, 64 << 10), 64 << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit_.LoadFromFile(Write(c.bytes));
        EXPECT_LE(LongestParagraph(), RtfDocumentBuilder::kMaxParagraphLength);
        EXPECT_LE(LongestUnbrokenRun(), RtfDocumentBuilder::kMaxUnbrokenLength);
        EXPECT_LE(edit_.document()->blockCount(), c.mostParagraphs);
        const qint64 milliseconds = LayoutMilliseconds();
        RecordProperty(c.what, QByteArray::number(milliseconds).constData());
        EXPECT_LT(milliseconds, GenerousMilliseconds());
    }
}

TEST_F(HelpFileBounds, LongLinesKeepTheirText) {
    const qsizetype limit = RtfDocumentBuilder::kMaxParagraphLength;
    // A line break every so many characters of a run without a space.
    const qsizetype breaksIn = limit / RtfDocumentBuilder::kMaxUnbrokenLength;
    struct Case {
        const char* what;
        QString text;
        std::vector<qsizetype> paragraphs;  // lengths
    };
    const QString words = QString("word ").repeated(limit / 5 + 10);  // breaks after the last space that fits
    const std::vector<Case> cases = {
        {"no place to break", QString(2 * limit + 7, u'x'), {limit, limit, 7 + 2 * breaksIn}},
        {"words", words, {limit, words.size() - limit}},
        {"a space far back is no place to break", QString("ab ") + QString(limit, u'y'), {limit, 3 + breaksIn - 1}},
        {"lines share paragraphs", QString("a\n").repeated(150) + "b", {2 * 100 - 1, 2 * 51 - 1}},
        {"a line too long for the paragraph so far starts one", "a\n" + QString(limit, u'z'), {1, limit, breaksIn - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit_.LoadFromFile(Write(c.text.toUtf8()));
        std::vector<qsizetype> lengths;
        for (QTextBlock block = edit_.document()->begin(); block.isValid(); block = block.next())
            lengths.push_back(block.length() - 1);
        EXPECT_EQ(lengths, c.paragraphs);
        EXPECT_LE(LongestUnbrokenRun(), RtfDocumentBuilder::kMaxUnbrokenLength);
        // Line separators read back as line ends; a break of an overlong line adds one.
        EXPECT_EQ(edit_.toPlainText().remove(u'\n'), QString(c.text).remove(u'\n'));
    }
}

namespace {

int TableCells(const QTextDocument& document) {
    int cells = 0;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        std::function<void(QTextFrame*)> count = [&](QTextFrame* inner) {
            if (auto* table = qobject_cast<QTextTable*>(inner)) cells += table->rows() * table->columns();
            for (QTextFrame* child : inner->childFrames()) count(child);
        };
        count(frame);
    }
    return cells;
}

// Line breaks within paragraphs; the plain text of a document turns them into ordinary line ends.
int LineSeparators(const QTextDocument& document) {
    int separators = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        separators += int(block.text().count(QChar::LineSeparator));
    return separators;
}

}  // namespace

// Past its budgets a document keeps all its text: paragraph marks break lines, line breaks become
// spaces, cells go on as paragraphs.
TEST_F(HelpFileBounds, DocumentBudgetsKeepTheText) {
    using Builder = RtfDocumentBuilder;
    struct Case {
        const char* what;
        QByteArray bytes;
        int marks;  // 'p's in the file, each of which must be shown
    };
    const int paragraphs = Builder::kMaxParagraphs + 500, lines = Builder::kMaxLineBreaks + 500;
    const int cells = Builder::kMaxTableCells + 500;
    const std::vector<Case> cases = {
        {"paragraph marks", "{\\rtf1 " + QByteArray("p\\par ").repeated(paragraphs) + "}", paragraphs},
        {"line breaks", "{\\rtf1 " + QByteArray("p\\line ").repeated(lines) + "}", lines},
        {"table cells", "{\\rtf1 " + QByteArray("\\intbl p\\cell\\row ").repeated(cells) + "}", cells},
        {"nested cells",
         "{\\rtf1 " + QByteArray("\\intbl\\itap2 p\\nestcell\\nestrow p\\cell\\row ").repeated(cells / 2) + "}",
         cells / 2 * 2},
        {"plain text lines", QByteArray("p\n").repeated(lines), lines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit_.LoadFromFile(Write(c.bytes));
        const QTextDocument& document = *edit_.document();
        const QString text = document.toPlainText();
        EXPECT_EQ(text.count(u'p'), c.marks);
        EXPECT_LE(document.blockCount(), Builder::kMaxParagraphs + 1 + text.size() / Builder::kMaxParagraphLength);
        EXPECT_LE(LineSeparators(document), Builder::kMaxLineBreaks);
        // A row that widens its table adds cells above it too: a few more than were counted.
        EXPECT_LE(TableCells(document), Builder::kMaxTableCells + Builder::kCellsPerTable);
    }
}

// The view lays a long document out a step at a time between events, so that no turn of the event
// loop lays out more than a step (a paragraph or two and on to the layout's next resting point), and
// ends with the layout that laying it out at once gives.
TEST_F(HelpFileBounds, ViewLaysOutInSlicesBetweenEvents) {
    const QByteArray bytes = HostileHelpFiles::OneLongLine(1 << 20);
    edit_.LoadFromFile(Write(bytes));
    edit_.show();
    const QTextDocument& document = *edit_.document();
    const auto laidOutTo = [&] {
        int characters = 0;
        for (QTextBlock block = document.begin(); block.isValid() && block.layout()->lineCount() > 0;
             block = block.next())
            characters = block.position() + block.length();
        return characters;
    };
    int largestTurn = 0, before = laidOutTo();
    QElapsedTimer sinceStart;
    sinceStart.start();
    while (before < document.characterCount() && sinceStart.elapsed() < GenerousMilliseconds()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        const int after = laidOutTo();
        largestTurn = std::max(largestTurn, after - before);
        before = after;
    }
    RecordProperty("largest turn, characters", largestTurn);
    EXPECT_EQ(before, document.characterCount());
    EXPECT_LE(largestTurn, 3 * RtfDocumentBuilder::kMaxParagraphLength);

    QTextDocument atOnce;
    atOnce.setDefaultFont(edit_.document()->defaultFont());
    atOnce.setTextWidth(edit_.document()->textWidth());
    atOnce.setDocumentMargin(edit_.document()->documentMargin());
    for (QTextBlock block = edit_.document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor end(&atOnce);
        end.movePosition(QTextCursor::End);
        if (block != edit_.document()->begin()) end.insertBlock();
        end.insertText(block.text());
    }
    EXPECT_EQ(edit_.document()->documentLayout()->documentSize(), atOnce.documentLayout()->documentSize());
}

TEST(RtfParagraphs, OverlongParagraphGoesOnInParagraphsOfItsFormat) {
    const qsizetype limit = RtfDocumentBuilder::kMaxParagraphLength;
    const qsizetype breaks = 2 * limit / RtfDocumentBuilder::kMaxUnbrokenLength;  // in the run without a space
    const std::string text(size_t(2 * limit + 5), 'x');
    const auto document = ReadRtf("{\\rtf1 before\\par\\pard\\qc{\\b " + text + "}\\par\\pard after}");
    std::vector<std::pair<qsizetype, Qt::Alignment>> paragraphs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        paragraphs.emplace_back(block.length() - 1, block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    const std::vector<std::pair<qsizetype, Qt::Alignment>> expected = {{6, Qt::AlignLeft},
                                                                       {limit, Qt::AlignHCenter},
                                                                       {limit, Qt::AlignHCenter},
                                                                       {5 + breaks, Qt::AlignHCenter},
                                                                       {5, Qt::AlignLeft}};
    EXPECT_EQ(paragraphs, expected);
    EXPECT_EQ(FormatOf(*document, "xxxxx").fontWeight(), QFont::Bold);
}

// A run without a space is counted across the formats it is written in, and ends at a space.
TEST(RtfParagraphs, RunWithoutASpaceBreaksWhateverItsFormats) {
    const qsizetype most = RtfDocumentBuilder::kMaxUnbrokenLength;
    const std::string part(size_t(most * 3 / 4), 'x');
    const auto document = ReadRtf("{\\rtf1 {\\b " + part + "}{\\i " + part + "} " + part + "}");
    const QString text = document->begin().text();
    EXPECT_EQ(text.count(QChar::LineSeparator), 1);
    EXPECT_EQ(text.indexOf(QChar::LineSeparator), most);
    EXPECT_EQ(QString(text).remove(QChar::LineSeparator), QString::fromStdString(part + part + " " + part));
}
