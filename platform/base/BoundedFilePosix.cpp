#include "platform/base/BoundedFile.h"

#include "platform/base/Exceptions.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qint64 kReadChunk = qint64(1) << 20;

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

QByteArray ReadBoundedFile(const QString& fileName, qint64 maxBytes) {
    // O_NONBLOCK: opening a pipe with no writer returns at once instead of waiting for one. The kind
    // of file is taken from the open descriptor, so nothing can swap the file in between.
    const QByteArray path = QFile::encodeName(fileName);
    const Descriptor file(::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat status {};
    if (file.get() < 0 || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) throw EFOpenError(fileName);
    if (status.st_size > maxBytes) throw ELoadStreamError();
    // Read straight into the announced size; a file that holds more than it announced (a file of
    // the kernel's, a file still growing) goes on in small pieces, and one byte past the limit is
    // enough to know that it holds too much.
    QByteArray bytes(qsizetype(status.st_size), Qt::Uninitialized);
    qsizetype filled = 0;
    char spill[64 * 1024];
    for (;;) {
        const bool announced = filled < bytes.size();
        char* target = announced ? bytes.data() + filled : spill;
        const size_t wanted = announced ? size_t(std::min<qint64>(kReadChunk, bytes.size() - filled)) : sizeof spill;
        const ssize_t got = ::read(file.get(), target, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw ELoadStreamError();
        if (got == 0) break;
        if (announced) {
            filled += got;
        } else {
            if (filled + got > maxBytes) throw ELoadStreamError();
            bytes.append(spill, got);
            filled += got;
        }
    }
    bytes.truncate(filled);
    return bytes;
}
