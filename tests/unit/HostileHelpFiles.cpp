/*
 * Builds each kind of help file in memory from a size or a depth. The plain text kinds repeat one
 * character for exactly the bytes asked; the rich text kinds that take a size give RepeatedUpTo a
 * head and a unit to repeat.
 */
#include "HostileHelpFiles.h"

#include <QBuffer>
#include <QImage>
#include <QStringEncoder>

namespace HostileHelpFiles {

namespace {

// Writes bytes from 0x80 up as \'xx, so "И", 0xC8 in Windows-1251, becomes \'c8. ASCII passes
// unchanged, so the text must hold no backslash or brace.
QByteArray Escaped1251(const char* utf8) {
    QStringEncoder encoder("windows-1251");
    QByteArray escaped;
    for (const char byte : QByteArray(encoder.encode(QString::fromUtf8(utf8)))) {
        const auto value = static_cast<unsigned char>(byte);
        escaped += value < 0x80 ? QByteArray(1, byte) : "\\'" + QByteArray::number(value, 16).rightJustified(2, '0');
    }
    return escaped;
}

// Adds whole units only and leaves room for the closing brace: a 7-byte head and 4-byte units
// asked for 20 bytes give 7 + 3 * 4 + 1 = 20. With no room for a unit, the head and brace remain.
QByteArray RepeatedUpTo(const QByteArray& head, const QByteArray& unit, qsizetype bytes) {
    QByteArray rtf = head;
    rtf.reserve(bytes + unit.size() + 1);
    while (rtf.size() + unit.size() < bytes) rtf += unit;
    return rtf + "}";
}

}  // namespace

QByteArray NulBytes(qsizetype bytes) { return QByteArray(bytes, '\0'); }

QByteArray OneLongLine(qsizetype bytes) { return QByteArray(bytes, 'x'); }

QByteArray EmptyLines(qsizetype bytes) { return QByteArray(bytes, '\n'); }

QByteArray EmptyParagraphs(qsizetype bytes) { return RepeatedUpTo("{\\rtf1 ", "\\par", bytes); }

QByteArray NestedTable(int depth) {
    return "{\\rtf1\\pard\\intbl\\itap" + QByteArray::number(depth) + " deep\\nestcell\\nestrow}";
}

QByteArray NestedTables(int depth, qsizetype bytes) {
    // The plain paragraph after each table keeps the next one from joining it.
    return RepeatedUpTo("{\\rtf1 ", "\\pard\\intbl\\itap" + QByteArray::number(depth) + " deep\\nestcell\\nestrow\\pard\\par",
                        bytes);
}

QByteArray LargePicturesShownSmall(const QSize& pixels, qsizetype bytes) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Quality 0 asks Qt for the smallest PNG, so more pictures fit in the same bytes.
    image.save(&buffer, "PNG", 0);
    return RepeatedUpTo("{\\rtf1 ", "{\\pict\\pngblip\\picwgoal15\\pichgoal15 " + png.toHex() + "}", bytes);
}

QByteArray CyrillicRichText(qsizetype bytes) {
    const QByteArray plain = Escaped1251("Игрок выбирает число от двух до двенадцати и ставку, затем бросает кости. ");
    const QByteArray bold = Escaped1251("Выигрыш в четыре раза больше ставки");
    const QByteArray italic = Escaped1251("ставка возвращается игроку");
    return RepeatedUpTo("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n",
                        "\\pard\\sa120\\qj\\f0\\fs20 " + plain + "{\\b " + bold + "}, " + plain + "{\\i " + italic +
                            "}. " + plain + "\\par\n",
                        bytes);
}

}  // namespace HostileHelpFiles
