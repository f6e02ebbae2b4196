#include "platform/base/ResourceStream.h"

#include "platform/base/Exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

TResourceStream::TResourceStream(const QString& name, const QString& type) {
    // A name is one step inside its type, never a path into another type; and a resource directory
    // of that name is no resource the program can read.
    if (name.contains(QLatin1Char('/')) || type.contains(QLatin1Char('/'))) throw EResNotFound(name);
    QFile resource(PathOf(name, type));
    if (!QFileInfo(resource).isFile() || !resource.open(QIODevice::ReadOnly)) throw EResNotFound(name);
    data_ = resource.readAll();
    // Unbuffered, so that pos() inside readData is the position the reader asked for.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

// Types and names are stored in capitals, as the Windows resource compiler keeps them, so that a
// lookup ignores case there and here alike.
QString TResourceStream::PathOf(const QString& name, const QString& type) {
    return QStringLiteral(":/%1/%2").arg(type.toUpper(), name.toUpper());
}

qint64 TResourceStream::readData(char* data, qint64 maxSize) {
    const qint64 count = std::min(maxSize, data_.size() - pos());
    if (count <= 0) return 0;
    std::memcpy(data, data_.constData() + pos(), static_cast<size_t>(count));
    return count;
}

qint64 TResourceStream::writeData(const char*, qint64) { return -1; }
