/*
 * Finds and reads fixture files and counts the pixels in which two images differ.
 */
#include "PictureFixtures.h"

#include <QFile>

QString FixturePath(const QString& name) { return QStringLiteral(TARVIK_PICTURE_FIXTURES "/") + name; }

QByteArray FixtureBytes(const QString& name) {
    QFile file(FixturePath(name));
    // A file that cannot be opened gives empty bytes, just as an empty file does.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

int DifferingPixels(const QImage& first, const QImage& second) {
    if (first.size() != second.size()) return -1;
    int differing = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x)
            if (first.pixel(x, y) != second.pixel(x, y)) ++differing;
    return differing;
}
