// Loading the rich text view from files of each kind it accepts.
#include "RtfTestSupport.h"

#include "platform/widgets/RichEdit.h"
#include "platform/base/Exceptions.h"

#include <QDesktopServices>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

class RichEditLoad : public ::testing::Test {
protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder_;
    TRichEdit edit_;
};

// Records the addresses that the desktop would be asked to open.
class LinkSpy : public QObject {
    Q_OBJECT

public:
    QStringList opened;

public slots:
    void Open(const QUrl& url) { opened.append(url.toString()); }
};

}  // namespace

TEST_F(RichEditLoad, MissingFileNamesTheFileAsGiven) {
    try {
        edit_.LoadFromFile("no-such-dir/Readme.rtf");
        FAIL() << "no error";
    } catch (const EFOpenError& error) {
        EXPECT_EQ(error.Message(), "Cannot open file no-such-dir/Readme.rtf");
    }
}

TEST_F(RichEditLoad, PlainTextInEachEncoding) {
    struct PlainCase {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    const std::vector<PlainCase> cases = {
        {"UTF-8", QByteArray("\xd0\x9f\xd1\x80\xd0\xb0\xd0\xb2\xd0\xb8\xd0\xbb\xd0\xb0\n2"),
         QString::fromUtf8("Правила\n2")},
        {"UTF-8 with a byte-order mark", QByteArray("\xef\xbb\xbf\xd0\x9f\xd1\x80"), QString::fromUtf8("Пр")},
        {"Windows-1251", QByteArray("\xcf\xf0\xe0\xe2\xe8\xeb\xe0 \xb9"), QString::fromUtf8("Правила №")},
        {"truncated UTF-8 is not UTF-8", QByteArray("\xcf\xf0\xd0"), QString::fromUtf8("ПрР")},
        {"Windows line ends", QByteArray("a\r\nb\rc"), "a\nb\nc"},
        {"text that merely mentions rich text", QByteArray(" {\\rtf1 x}"), " {\\rtf1 x}"},
        {"empty file", QByteArray(), ""},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.what);
        edit_.LoadFromFile(Write("plain.txt", c.bytes));
        EXPECT_EQ(edit_.toPlainText(), c.text);
    }
}

// Plain text is decoded a megabyte at a time, yet as one text: a character across the boundary is
// whole, and a byte that is not UTF-8 anywhere makes the whole file Windows-1251.
TEST_F(RichEditLoad, LargePlainTextIsDecodedAsOneText) {
    const QByteArray megabyte((1 << 20) - 1, 'a');
    struct PlainCase {
        const char* what;
        QByteArray bytes;
        QString text;
    };
    const std::vector<PlainCase> cases = {
        {"a character across the first megabyte's end", megabyte + "\xd0\x9f\xd1\x80",
         QString(megabyte) + QString::fromUtf8("Пр")},
        {"a byte-order mark past the start is a character", megabyte + "a\xef\xbb\xbf" + "b",
         QString(megabyte) + "a" + QChar(0xfeff) + "b"},
        {"Windows-1251 found after a megabyte of UTF-8", "\xd0\x9f" + megabyte + "\xcf",
         QString::fromUtf8("Рџ") + QString(megabyte) + QString::fromUtf8("П")},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.what);
        edit_.LoadFromFile(Write("plain.txt", c.bytes));
        // The long line is broken into paragraphs, which read back as line ends.
        EXPECT_EQ(edit_.toPlainText().remove(u'\n'), c.text);
    }
}

TEST_F(RichEditLoad, RichTextThroughTheReader) {
    edit_.LoadFromFile(Write("Readme.rtf", "{\\rtf1\\ansi\\ansicpg1251 \\b \\'cf\\'f0\\b0 x}"));
    EXPECT_EQ(edit_.toPlainText(), QString::fromUtf8("Прx"));
    EXPECT_EQ(FormatOf(*edit_.document(), QString::fromUtf8("Пр")).fontWeight(), QFont::Bold);
    EXPECT_EQ(edit_.textCursor().position(), 0);
}

TEST_F(RichEditLoad, LoadingReplacesTheContentAndIsNoEdit) {
    edit_.LoadFromFile(Write("a.rtf", "{\\rtf1 first}"));
    edit_.LoadFromFile(Write("b.txt", "second"));
    EXPECT_EQ(edit_.toPlainText(), "second");
    EXPECT_FALSE(edit_.document()->isUndoAvailable());
}

TEST_F(RichEditLoad, FileFarTooLargeIsRefused) {
    // A sparse file: as large as it says, without taking the space.
    QFile file(folder_.filePath("Readme.rtf"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(TRichEdit::kMaxFileSize + 1));
    file.close();
    edit_.LoadFromBytes("kept");
    EXPECT_THROW(edit_.LoadFromFile(file.fileName()), ELoadStreamError);
    EXPECT_EQ(edit_.toPlainText(), "kept");
}

TEST_F(RichEditLoad, FolderCannotBeOpened) {
    const QString path = folder_.filePath("Readme.rtf");
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_THROW(edit_.LoadFromFile(path), EFOpenError);
}

TEST_F(RichEditLoad, ReadFailureIsALoadStreamError) {
    // Linux's view of a process's own memory opens, but reading its unmapped start fails.
    const QString unreadable = QStringLiteral("/proc/self/mem");
    if (!QFile::exists(unreadable)) GTEST_SKIP() << "no file that opens but cannot be read";
    edit_.LoadFromBytes("kept");
    try {
        edit_.LoadFromFile(unreadable);
        FAIL() << "no error";
    } catch (const ELoadStreamError& error) {
        EXPECT_EQ(error.Message(), "Failed to Load Stream");
    }
    EXPECT_EQ(edit_.toPlainText(), "kept");
}

// Long lines wrap at the view's width, so there is nothing to scroll sideways; the text scrolls
// up and down, and the reader may edit it.
TEST(RichEdit, LongLinesWrapAtTheViewsWidth) {
    TRichEdit edit;
    edit.resize(200, 100);
    edit.LoadFromBytes(QByteArray("word ").repeated(400));
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit.document()->firstBlock().layout()->lineCount() > 1; }));
    EXPECT_EQ(edit.horizontalScrollBar()->maximum(), 0);
    EXPECT_FALSE(edit.horizontalScrollBar()->isVisible());
    EXPECT_GT(edit.verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(edit.isReadOnly());
}

TEST(RichEdit, ClickingALinkOpensNothing) {
    LinkSpy spy;
    QDesktopServices::setUrlHandler("https", &spy, "Open");
    TRichEdit edit;
    edit.resize(400, 200);
    edit.LoadFromBytes("{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"https://example.org\"}{\\fldrslt click here}}}");
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    QTextCursor inside(edit.document());
    inside.setPosition(3);
    const QPoint point = edit.cursorRect(inside).center();
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::ControlModifier, point);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QCoreApplication::processEvents();
    QDesktopServices::unsetUrlHandler("https");
    EXPECT_TRUE(spy.opened.isEmpty());
    EXPECT_EQ(edit.anchorAt(point), "https://example.org");
}

#include "RichEditTests.moc"
