// ConvertAll2Bmp when writing the destination fails part way: the error reaches the caller, the
// file that was there keeps its bytes and permission bits, and nothing else is left in its folder.
// When it succeeds, the destination stays what it was: a link, a pipe, a file with its mode, the file
// that a descriptor named as /dev/stdout is open on.
#include "PictureTestSupport.h"
#include "controls/Image2000.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <fcntl.h>
#include <ostream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Writes past this many bytes of any file fail with EFBIG, as a full disk fails with ENOSPC. The
// earlier file fits under it, a 120 x 90 bitmap file (32,454 bytes) does not.
constexpr rlim_t kFileSizeLimit = 16 * 1024;
const QByteArray kEarlierBytes = QByteArray("an earlier picture ").repeated(50);
constexpr QFileDevice::Permissions kEarlierMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser |
    QFileDevice::ReadGroup;  // 0640, which no usual umask gives a new file

// Lowers the file-size limit with SIGXFSZ ignored, and puts both back when it goes.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

enum class Destination {
    Missing,
    EarlierFile,        // kEarlierBytes, mode kEarlierMode
    LinkToEarlierFile,  // a link to such a file in another folder
    Pipe,               // a FIFO with a reader waiting
    OpenDescriptor,     // an earlier file named through a descriptor open on it, as /dev/stdout names one
};
// A read-only folder stops every user but root; a folder that is a regular file stops root too.
enum class Fault { None, FileSizeLimit, ReadOnlyFolder, FolderIsAFile };

struct SaveCase {
    const char* name;
    const char* source;  // source.jpg (decoded as it is written), source.bmp (a picture saved), source.txt (none)
    Destination destination;
    Fault fault;
    const char* error;  // the error's class and message, the file name after a message that takes one
};

void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }

const char* const kWriteError = "Exception: Stream write error";
const char* const kCreateError = "EFCreateError: Cannot create file ";

const SaveCase kSaveCases[] = {
    {"JpegOverAFileBeyondTheSizeLimit", "source.jpg", Destination::EarlierFile, Fault::FileSizeLimit, kWriteError},
    {"BitmapOverAFileBeyondTheSizeLimit", "source.bmp", Destination::EarlierFile, Fault::FileSizeLimit, kWriteError},
    {"JpegToANewFileBeyondTheSizeLimit", "source.jpg", Destination::Missing, Fault::FileSizeLimit, kWriteError},
    {"BitmapToANewFileBeyondTheSizeLimit", "source.bmp", Destination::Missing, Fault::FileSizeLimit, kWriteError},
    {"JpegThroughALinkBeyondTheSizeLimit", "source.jpg", Destination::LinkToEarlierFile, Fault::FileSizeLimit,
     kWriteError},
    {"BitmapThroughALinkBeyondTheSizeLimit", "source.bmp", Destination::LinkToEarlierFile, Fault::FileSizeLimit,
     kWriteError},
    {"JpegInAReadOnlyFolder", "source.jpg", Destination::EarlierFile, Fault::ReadOnlyFolder, kCreateError},
    {"BitmapInAReadOnlyFolder", "source.bmp", Destination::EarlierFile, Fault::ReadOnlyFolder, kCreateError},
    {"JpegToANewFileInAReadOnlyFolder", "source.jpg", Destination::Missing, Fault::ReadOnlyFolder, kCreateError},
    {"JpegIntoAFolderThatIsAFile", "source.jpg", Destination::Missing, Fault::FolderIsAFile, kCreateError},
    {"BitmapIntoAFolderThatIsAFile", "source.bmp", Destination::Missing, Fault::FolderIsAFile, kCreateError},
    {"JpegOverAFile", "source.jpg", Destination::EarlierFile, Fault::None, nullptr},
    {"BitmapOverAFile", "source.bmp", Destination::EarlierFile, Fault::None, nullptr},
    {"NoPictureOverAFileLeavesNoBytes", "source.txt", Destination::EarlierFile, Fault::None, nullptr},
    {"JpegToANewFile", "source.jpg", Destination::Missing, Fault::None, nullptr},
    {"JpegThroughALink", "source.jpg", Destination::LinkToEarlierFile, Fault::None, nullptr},
    {"BitmapThroughALink", "source.bmp", Destination::LinkToEarlierFile, Fault::None, nullptr},
    {"BitmapIntoAPipe", "source.bmp", Destination::Pipe, Fault::None, nullptr},
    {"JpegThroughAnOpenDescriptor", "source.jpg", Destination::OpenDescriptor, Fault::None, nullptr},
    {"BitmapThroughAnOpenDescriptor", "source.bmp", Destination::OpenDescriptor, Fault::None, nullptr},
};

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QString Outcome(const std::function<void()>& action) {
    try {
        action();
    } catch (const EFCreateError& error) {
        return "EFCreateError: " + error.Message();
    } catch (const Exception& error) {
        return "Exception: " + error.Message();
    }
    return QStringLiteral("no error");
}

bool IsPipe(const QString& path) {
    struct stat status {};
    return lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISFIFO(status.st_mode);
}

// Sources in one folder, the destination in a folder of its own ("out"), a link's target in a third.
class Image2000SaveFault : public testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override {
        const QImage picture = Gradient(120, 90);
        ASSERT_TRUE(WriteFile(SourcePath("source.jpg"), Encoded(picture, "JPG")));
        ASSERT_TRUE(WriteFile(SourcePath("source.bmp"), Encoded(picture, "BMP")));
        ASSERT_TRUE(WriteFile(SourcePath("source.txt"), "not a picture"));
        ASSERT_TRUE(root_.isValid() && QDir(root_.path()).mkpath("out") && QDir(root_.path()).mkpath("elsewhere"));
    }
    // A read-only folder is made writable again, so that it can be removed.
    void TearDown() override {
        QFile::setPermissions(Out(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString SourcePath(const char* name) const { return root_.filePath(QString::fromLatin1(name)); }
    QString Root() const { return root_.path(); }
    QString Out() const { return root_.filePath("out"); }
    QString Elsewhere() const { return root_.filePath("elsewhere"); }
    QString Destination() const { return root_.filePath("out/picture.bmp"); }
    QString LinkTarget() const { return root_.filePath("elsewhere/picture.bmp"); }

    // What converting the source gives with nothing in the way.
    QByteArray Converted(const char* source) const {
        const QString path = root_.filePath("clean.bmp");
        TImage2000().ConvertAll2Bmp(SourcePath(source), path);
        const QByteArray bytes = Contents(path);
        QFile::remove(path);
        return bytes;
    }

    void MakeEarlierFile(const QString& path) {
        ASSERT_TRUE(WriteFile(path, kEarlierBytes));
        ASSERT_TRUE(QFile::setPermissions(path, kEarlierMode));
    }

private:
    QTemporaryDir root_;
};

TEST_P(Image2000SaveFault, LeavesTheEarlierFileOrReplacesItWhole) {
    const SaveCase& c = GetParam();
    if (c.fault == Fault::ReadOnlyFolder && geteuid() == 0) GTEST_SKIP() << "modes do not stop root's writes";
    const QByteArray converted = Converted(c.source);
    ASSERT_EQ(converted.isEmpty(), QByteArrayView(c.source) == "source.txt");

    int pipeReader = -1, heldOpen = -1;
    QString nameGiven = Destination();
    switch (c.destination) {
    case Destination::Missing: break;
    case Destination::EarlierFile: MakeEarlierFile(Destination()); break;
    case Destination::LinkToEarlierFile:
        MakeEarlierFile(LinkTarget());
        ASSERT_TRUE(QFile::link("../elsewhere/picture.bmp", Destination()));
        break;
    case Destination::Pipe:
        ASSERT_EQ(mkfifo(QFile::encodeName(Destination()).constData(), 0600), 0);
        // Opened before the conversion, so that its writer need not wait, and read after it: the
        // bitmap fits in the pipe's buffer.
        pipeReader = open(QFile::encodeName(Destination()).constData(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(pipeReader, 0);
        break;
    case Destination::OpenDescriptor:
        MakeEarlierFile(Destination());
        heldOpen = open(QFile::encodeName(Destination()).constData(), O_WRONLY);
        ASSERT_GE(heldOpen, 0);
        nameGiven = QStringLiteral("/proc/self/fd/%1").arg(heldOpen);
        if (!QFileInfo::exists(nameGiven)) GTEST_SKIP() << "no descriptors under /proc";
        break;
    }
    const QString fileHoldingTheBytes = c.destination == Destination::LinkToEarlierFile ? LinkTarget() : Destination();
    const QStringList outBefore = Entries(Out()), elsewhereBefore = Entries(Elsewhere());
    const bool hadEarlierFile = QFileInfo::exists(fileHoldingTheBytes);

    if (c.fault == Fault::ReadOnlyFolder) {
        ASSERT_TRUE(QFile::setPermissions(Out(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    if (c.fault == Fault::FolderIsAFile) {
        ASSERT_TRUE(QDir(Out()).removeRecursively() && WriteFile(Out(), kEarlierBytes));
    }
    QString outcome;
    {
        std::optional<FileSizeLimit> limit;
        if (c.fault == Fault::FileSizeLimit) limit.emplace(kFileSizeLimit);
        outcome = Outcome([&] { TImage2000().ConvertAll2Bmp(SourcePath(c.source), nameGiven); });
    }

    QString expectedOutcome = c.error ? QString::fromLatin1(c.error) : QStringLiteral("no error");
    if (expectedOutcome.endsWith(QLatin1Char(' '))) expectedOutcome += Destination();
    EXPECT_EQ(outcome, expectedOutcome);
    if (c.fault == Fault::FolderIsAFile) {
        EXPECT_TRUE(Contents(Out()) == kEarlierBytes) << "the file in the folder's place changed";
        EXPECT_EQ(Entries(Root()), QStringList({"elsewhere", "out", "source.bmp", "source.jpg", "source.txt"}));
        return;
    }
    QStringList outAfter = outBefore;
    if (!c.error && c.destination == Destination::Missing) outAfter = QStringList{QStringLiteral("picture.bmp")};
    EXPECT_EQ(Entries(Out()), outAfter) << "the destination's folder gained or lost files";
    EXPECT_EQ(Entries(Elsewhere()), elsewhereBefore) << "the link target's folder gained or lost files";
    if (c.destination == Destination::Pipe) {
        QFile reader;
        ASSERT_TRUE(reader.open(pipeReader, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        EXPECT_TRUE(reader.readAll() == converted) << "the pipe did not get the bitmap";
        EXPECT_TRUE(IsPipe(Destination())) << "the pipe was replaced";
        return;
    }
    const QByteArray expectedBytes = c.error ? (hadEarlierFile ? kEarlierBytes : QByteArray("(missing)")) : converted;
    const QByteArray bytes = Contents(fileHoldingTheBytes);
    EXPECT_TRUE(bytes == expectedBytes) << "holds " << bytes.size() << " bytes"
                                        << (bytes.startsWith("BM") ? ", a bitmap's header first," : "")
                                        << " instead of " << (hadEarlierFile || !c.error ? expectedBytes.size() : 0)
                                        << (hadEarlierFile || !c.error ? "" : " (no file)");
    if (hadEarlierFile) {
        EXPECT_EQ(QFile::permissions(fileHoldingTheBytes), kEarlierMode);
    }
    if (c.destination == Destination::OpenDescriptor) {
        struct stat status {};
        EXPECT_EQ(fstat(heldOpen, &status), 0);
        EXPECT_EQ(status.st_nlink, 1u) << "the file held open was replaced by another";
        close(heldOpen);
    }
    if (c.destination == Destination::LinkToEarlierFile) {
        EXPECT_TRUE(QFileInfo(Destination()).isSymLink()) << "the link was replaced";
        EXPECT_EQ(QFileInfo(Destination()).symLinkTarget(), LinkTarget());
    }
}

INSTANTIATE_TEST_SUITE_P(Destinations, Image2000SaveFault, testing::ValuesIn(kSaveCases),
                         [](const testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

}  // namespace
