/*
 * Moves whole byte arrays through a stream; a failed write returns -1 and so also throws.
 */
#include "platform/pictures/PictureBytes.h"

#include "platform/base/Exceptions.h"

QByteArray ReadPictureBytes(QIODevice& stream) { return stream.readAll(); }

void WritePictureBytes(QIODevice& stream, const QByteArray& bytes) {
    if (stream.write(bytes) != bytes.size()) throw Exception(QStringLiteral("Stream write error"));
}
