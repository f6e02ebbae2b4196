/*
 * Small helpers through which tests read files and run generator programs, plus readers that build
 * unsigned numbers from little-endian bytes.
 */
#include "ResourceFiles.h"

#include <QFile>
#include <QProcess>

namespace ResourceFiles {

QByteArray Committed(const QString& relativePath) {
    return Read(QStringLiteral(TARVIK_SOURCE_DIR "/resources/") + relativePath);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // The wait has no time limit, so a generator that hangs also hangs the test.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return program + QStringLiteral(" failed: ") + process.errorString() + QStringLiteral(" ") +
               QString::fromLocal8Bit(process.readAllStandardError());
    }
    return {};
}

// The casts to uint8_t stop bytes from 0x80 up being sign-extended; bytes 34 12 give 0x1234.
uint32_t Le16(const QByteArray& bytes, qsizetype offset) {
    return static_cast<uint8_t>(bytes.at(offset)) | static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(offset + 1)))
                                                        << 8;
}

uint32_t Le32(const QByteArray& bytes, qsizetype offset) { return Le16(bytes, offset) | Le16(bytes, offset + 2) << 16; }

}  // namespace ResourceFiles
