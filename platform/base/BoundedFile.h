#pragma once

#include <QByteArray>
#include <QString>

// Reads a whole regular file of at most maxBytes. Anything else that has a name (a folder, a pipe, a
// device, a socket, or a link to one of them) cannot be opened: opening never waits for a writer and
// reading never runs on without end. Throws EFOpenError "Cannot open file %s" (the name as given)
// when the file is missing or not a regular file, ELoadStreamError when reading fails or the file
// holds more than maxBytes, however its size was announced.
QByteArray ReadBoundedFile(const QString& fileName, qint64 maxBytes);
