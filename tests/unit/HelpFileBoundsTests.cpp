// Help files made to freeze the game or fill its memory: each is refused at once or read into a
// document whose every piece the view lays out quickly. Small versions where the cost scales.
#include "HostileHelpFiles.h"
#include "RtfTestSupport.h"

#include "platform/RichEdit.h"
#include "platform/base/Exceptions.h"
#include "platform/richtext/RtfParser.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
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

// Far beyond what any of these takes on a busy machine, far below what they took before.
constexpr qint64 kGenerousMilliseconds = 30000;

// Each test gets a fresh folder and edit; within a test both are shared, so every load replaces
// the document of the case before.
class HelpFileBounds : public ::testing::Test {
protected:
    HelpFileBounds() { edit_.resize(404, 257); }

    // Overwrites the same file on each call. The QFile closes as the function returns, so the
    // bytes are on disk before the caller loads the path.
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
        // Qt may lay a long document out in steps; asking for its size makes it finish, so the
        // clock covers all of it. The size itself is not needed.
        edit_.document()->documentLayout()->documentSize();
        return clock.elapsed();
    }

    // A block's length counts its closing separator, hence the 1 taken off.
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
// Builds one of each kind of path that is not a regular file, then tries each directly and through
// a symbolic link, since a check that looked at the link alone would miss its target.
TEST_F(HelpFileBounds, OnlyRegularFilesAreOpened) {
    const QString fifo = folder_.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = folder_.filePath("socket");
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    // Strictly less, so that the zeroed address keeps a NUL after the copied name.
    ASSERT_LT(size_t(socketName.size()), sizeof address.sun_path);
    std::copy(socketName.begin(), socketName.end(), address.sun_path);
    // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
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
        // QFile::link does not replace an existing file, so the link of the previous case has to
        // go first.
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(c.path, link));
        for (const QString& name : {c.path, link}) {
            // Loaded anew before each attempt, to show that a refused file leaves the earlier text
            // in place.
            edit_.LoadFromBytes("kept");
            try {
                edit_.LoadFromFile(name);
                ADD_FAILURE() << "opened " << name.toStdString();
            } catch (const EFOpenError& error) {
                // The message names the path as it was given, so for a link it is the link and not
                // its target.
                EXPECT_EQ(error.Message(), "Cannot open file " + name);
            }
            EXPECT_EQ(edit_.toPlainText(), "kept");
        }
    }
    ::close(socket);
}
#endif

TEST_F(HelpFileBounds, EveryParagraphIsShortAndLaysOutQuickly) {
    // Before, the long line took Qt minutes to lay out, and the empty lines took a paragraph each.
    struct Case {
        const char* what;
        QByteArray bytes;
        qsizetype mostParagraphs;
    };
    const qsizetype size = 1 << 20;
    // The limits follow from the bytes: text fills paragraphs nearly to the length limit, line
    // ends share paragraphs, and each four-byte \par may make one paragraph beside the first,
    // 262145 for 1 MiB. For the nested tables the limit is one paragraph a byte.
    const std::vector<Case> cases = {
        {"NUL bytes", HostileHelpFiles::NulBytes(size), 1 + size / (TRichEdit::kMaxParagraphLength - 1)},
        {"one long line", HostileHelpFiles::OneLongLine(size), 1 + size / (TRichEdit::kMaxParagraphLength - 1)},
        {"empty lines", HostileHelpFiles::EmptyLines(size), 1 + size / TRichEdit::kMaxLinesPerParagraph},
        {"empty rich text paragraphs", HostileHelpFiles::EmptyParagraphs(size), size / 4 + 1},
        {"tables nested deeper than shown", HostileHelpFiles::NestedTables(2000, 64 << 10), 64 << 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit_.LoadFromFile(Write(c.bytes));
        EXPECT_LE(LongestParagraph(), TRichEdit::kMaxParagraphLength);
        EXPECT_LE(edit_.document()->blockCount(), c.mostParagraphs);
        const qint64 milliseconds = LayoutMilliseconds();
        // Keeps the measured time in the test report even when the check passes, as the limit
        // below catches only gross slowness.
        RecordProperty(c.what, QByteArray::number(milliseconds).constData());
        EXPECT_LT(milliseconds, kGenerousMilliseconds);
    }
}

TEST_F(HelpFileBounds, LongLinesKeepTheirText) {
    const qsizetype limit = TRichEdit::kMaxParagraphLength;
    struct Case {
        const char* what;
        QString text;
        std::vector<qsizetype> paragraphs;  // lengths
    };
    // Ten words more than the limit holds, so the text must break once. The first paragraph is
    // expected to be exactly full, which relies on the limit being a multiple of 5.
    const QString words = QString("word ").repeated(limit / 5 + 10);  // breaks after the last space that fits
    // Lines sharing a paragraph are joined by one separator each: 151 lines of one letter split
    // into 100 and 51, giving 100 + 99 = 199 and 51 + 50 = 101. In the last case joining would
    // need limit + 2 characters, so the short line stays alone.
    const std::vector<Case> cases = {
        {"no place to break", QString(2 * limit + 7, u'x'), {limit, limit, 7}},
        {"words", words, {limit, words.size() - limit}},
        {"a space far back is no place to break", QString("ab ") + QString(limit, u'y'), {limit, 3}},
        {"lines share paragraphs", QString("a\n").repeated(150) + "b", {2 * 100 - 1, 2 * 51 - 1}},
        {"a line too long for the paragraph so far starts one", "a\n" + QString(limit, u'z'), {1, limit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit_.LoadFromFile(Write(c.text.toUtf8()));
        std::vector<qsizetype> lengths;
        for (QTextBlock block = edit_.document()->begin(); block.isValid(); block = block.next())
            lengths.push_back(block.length() - 1);
        // Lengths are compared as a whole list, so a missing or extra paragraph fails as well as a
        // wrong break.
        EXPECT_EQ(lengths, c.paragraphs);
        // Line separators read back as line ends; a break of an overlong line adds one.
        EXPECT_EQ(edit_.toPlainText().remove(u'\n'), QString(c.text).remove(u'\n'));
    }
}

TEST(RtfParagraphs, OverlongParagraphGoesOnInParagraphsOfItsFormat) {
    const qsizetype limit = RtfDocumentBuilder::kMaxParagraphLength;
    const std::string text(size_t(2 * limit + 5), 'x');
    // Only the middle paragraph is centred and bold: \pard resets the alignment on both sides of
    // it, and the inner group ends the bold.
    const auto document = ReadRtf("{\\rtf1 before\\par\\pard\\qc{\\b " + text + "}\\par\\pard after}");
    std::vector<std::pair<qsizetype, Qt::Alignment>> paragraphs;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        paragraphs.emplace_back(block.length() - 1, block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    // "before" has 6 letters and "after" 5; between them 2 * limit + 5 letters split into limit,
    // limit and 5, each still centred.
    const std::vector<std::pair<qsizetype, Qt::Alignment>> expected = {
        {6, Qt::AlignLeft}, {limit, Qt::AlignHCenter}, {limit, Qt::AlignHCenter}, {5, Qt::AlignHCenter}, {5, Qt::AlignLeft}};
    EXPECT_EQ(paragraphs, expected);
    // The search stops at the first match, so this checks the weight in the first of the split
    // paragraphs.
    EXPECT_EQ(FormatOf(*document, "xxxxx").fontWeight(), QFont::Bold);
}
