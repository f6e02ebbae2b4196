#include "platform/base/BoundedFile.h"

#include "platform/base/Exceptions.h"

#include <QFile>
#include <QFileInfo>

// Windows names pipes and devices apart from files, so a name that is a regular file when asked is
// one; the limit still holds while reading, whatever the size said.
QByteArray ReadBoundedFile(const QString& fileName, qint64 maxBytes) {
    if (!QFileInfo(fileName).isFile()) throw EFOpenError(fileName);
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.isSequential()) throw EFOpenError(fileName);
    if (file.size() > maxBytes) throw ELoadStreamError();
    QByteArray bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > maxBytes) throw ELoadStreamError();
    return bytes;
}
