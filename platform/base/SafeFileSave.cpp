#include "platform/base/SafeFileSave.h"

#include "platform/base/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

Exception StreamWriteError() { return Exception(QStringLiteral("Stream write error")); }

// Something other than a regular file, links followed: a folder, a pipe, a device, a socket.
bool NamesSomethingElse(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() && !info.isFile();
}

// A file this process holds open, named through its descriptor: /dev/stdout, /dev/fd/1 and
// /proc/self/fd/1 lead through links into the process's folder under /proc. Whoever holds the
// descriptor keeps writing to the file it opened, so that file gets the bytes, not a new one.
bool NamesAnOpenDescriptor(QString fileName) {
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(fileName);
        if (QFileInfo(info.absolutePath()).canonicalFilePath().startsWith(QLatin1String("/proc/"))) return true;
        if (!info.isSymLink()) return false;
        fileName = info.symLinkTarget();
    }
    return false;
}

// A folder's open fails here too, as creating a file of that name would.
void WriteDirectly(const QString& fileName, const FileWriter& write) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw EFCreateError(fileName);
    write(file);
    if (!file.flush()) throw StreamWriteError();
}

// QSaveFile follows links to the file they point to, gives the new file the old one's permissions,
// and drops its temporary file when it is destroyed uncommitted (after a throw as well).
void WriteThroughNewFile(const QString& fileName, const FileWriter& write) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) throw EFCreateError(fileName);
    write(file);
    if (file.commit()) return;
    if (file.error() == QFileDevice::RenameError) throw EFCreateError(fileName);
    throw StreamWriteError();
}

}  // namespace

void SaveFileSafely(const QString& fileName, const FileWriter& write) {
    if (NamesSomethingElse(fileName) || NamesAnOpenDescriptor(fileName)) WriteDirectly(fileName, write);
    else WriteThroughNewFile(fileName, write);
}
