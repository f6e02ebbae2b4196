#pragma once

#include <QByteArray>
#include <QIODevice>

// Moving a picture's bytes through a stream. A short write is an error the caller must see, not a
// file that silently lacks its tail.
QByteArray ReadPictureBytes(QIODevice& stream);
// Throws Exception "Stream write error" when the stream takes fewer bytes than given.
void WritePictureBytes(QIODevice& stream, const QByteArray& bytes);
