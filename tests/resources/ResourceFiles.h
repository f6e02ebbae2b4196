#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// Helpers shared by the resource tests: the committed files, the generators that made them,
// and the little-endian fields of Windows picture headers.
namespace ResourceFiles {

// A file under the repository's resources/ folder, or an empty array when it is missing.
QByteArray Committed(const QString& relativePath);

QByteArray Read(const QString& path);

// Runs a generator to completion; returns its error output when it failed, an empty string otherwise.
QString Run(const QString& program, const QStringList& arguments);

uint32_t Le16(const QByteArray& bytes, qsizetype offset);
uint32_t Le32(const QByteArray& bytes, qsizetype offset);

}  // namespace ResourceFiles
