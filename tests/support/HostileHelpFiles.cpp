/*
 * Builds help files in memory that strain a reader by size, nesting depth or picture data. Most of
 * the rich text comes from RepeatedUpTo, which repeats one fragment up to a wanted size; Photos
 * instead assembles generated JPEG pictures. LargestHelpFiles pairs descriptions with functions,
 * so a big file is built only when its function is called.
 */
#include "HostileHelpFiles.h"

#include "JpegEncoding.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <algorithm>

namespace HostileHelpFiles {

namespace {

// Bytes from 0x80 up become RTF hex escapes and ASCII stays as it is, so the result is plain
// ASCII. The letter И is C8 in windows-1251 and becomes \'c8.
QByteArray Escaped1251(const char* utf8) {
    QStringEncoder encoder("windows-1251");
    QByteArray escaped;
    for (const char byte : QByteArray(encoder.encode(QString::fromUtf8(utf8)))) {
        const auto value = static_cast<unsigned char>(byte);
        escaped += value < 0x80 ? QByteArray(1, byte) : "\\'" + QByteArray::number(value, 16).rightJustified(2, '0');
    }
    return escaped;
}

// Adds whole units only and keeps room for the closing brace, so the result stays within the limit
// unless the head alone fills it. With a 7-byte head, a 4-byte unit and a limit of 20, three units
// give 19 bytes and the brace makes 20.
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

// The nesting level is simply stated as a number, so a very deep table costs only a few bytes of
// input.
QByteArray NestedTable(int depth) {
    return "{\\rtf1\\pard\\intbl\\itap" + QByteArray::number(depth) + " deep\\nestcell\\nestrow}";
}

QByteArray NestedTables(int depth, qsizetype bytes) {
    // The \pard\par at the end of the unit puts an ordinary paragraph between tables, so that each
    // one starts anew at full depth.
    return RepeatedUpTo(
        "{\\rtf1 ", "\\pard\\intbl\\itap" + QByteArray::number(depth) + " deep\\nestcell\\nestrow\\pard\\par", bytes);
}

QByteArray LargePicturesShownSmall(const QSize& pixels, qsizetype bytes) {
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Quality 0 asks for the strongest PNG compression. With a single colour the file stays tiny,
    // although decoding it needs memory for every pixel.
    image.save(&buffer, "PNG", 0);
    // A goal of 15 twips is 1/96 inch, about one screen pixel, however large the picture itself
    // is.
    return RepeatedUpTo("{\\rtf1 ", "{\\pict\\pngblip\\picwgoal15\\pichgoal15 " + png.toHex() + "}", bytes);
}

namespace {

// Soft shapes on a gradient with grain on every pixel: a camera's JPEG of this size, not a flat one.
QImage PhotoLike(const QSize& pixels, quint32 seed) {
    QImage image(pixels, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, pixels.height());
    sky.setColorAt(0, QColor(90, 130, 200));
    sky.setColorAt(1, QColor(200, 170, 120));
    painter.fillRect(image.rect(), sky);
    // The fixed seed makes the picture repeatable from run to run.
    QRandomGenerator random(seed);
    for (int i = 0; i < 40; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 120, 200, 160));
        painter.setPen(Qt::NoPen);
        const int size = random.bounded(pixels.width() / 4) + 16;
        painter.drawEllipse(random.bounded(pixels.width()), random.bounded(pixels.height()), size, size);
    }
    // Painting has to end before the pixels are changed directly below.
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // The grain runs from -20 to 20 and is the same for all three channels, so it changes
            // brightness rather than hue. Clamping keeps sums such as 250 + 20 from spilling into
            // the next channel.
            const int grain = int(random.bounded(41u)) - 20;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + grain, 0, 255), std::clamp(qGreen(p) + grain, 0, 255),
                           std::clamp(qBlue(p) + grain, 0, 255));
        }
    }
    return image;
}

// Hexadecimal digits in lines of 128, as word processors write picture data.
QByteArray HexLines(const QByteArray& bytes) {
    const QByteArray hex = bytes.toHex();
    QByteArray lines;
    lines.reserve(hex.size() + hex.size() / 128 + 1);
    // A line of 128 digits holds 64 bytes; the last line may be shorter.
    for (qsizetype at = 0; at < hex.size(); at += 128) lines += hex.mid(at, 128) + "\n";
    return lines;
}

}  // namespace

QByteArray Photos(int count, const QSize& pixels) {
    QByteArray rtf = "{\\rtf1\\ansi ";
    const int goalWidth = 6 * 1440;
    // Keeps the proportions at a width of six inches, 8640 twips: 3000 x 2000 pixels give a height
    // of 5760. Multiplying before dividing avoids losing the fraction.
    const int goalHeight = goalWidth * pixels.height() / pixels.width();
    for (int i = 0; i < count; ++i) {
        // A seed of its own makes each photo different, so a reader gains nothing by caching one
        // decoded picture.
        const QByteArray jpeg = JpegEncoded(PhotoLike(pixels, quint32(i + 1)), 85);
        rtf += "{\\pict\\jpegblip\\picw" + QByteArray::number(pixels.width()) + "\\pich" +
               QByteArray::number(pixels.height()) + "\\picwgoal" + QByteArray::number(goalWidth) + "\\pichgoal" +
               QByteArray::number(goalHeight) + "\n" + HexLines(jpeg) + "}\\par\n";
    }
    return rtf + "}";
}

QByteArray CyrillicRichText(qsizetype bytes) {
    const QByteArray plain = Escaped1251("Игрок выбирает число от двух до двенадцати и ставку, затем бросает кости. ");
    const QByteArray bold = Escaped1251("Выигрыш в четыре раза больше ставки");
    const QByteArray italic = Escaped1251("ставка возвращается игроку");
    // The code page and character set in the head tell the reader to take the escaped bytes as
    // windows-1251.
    return RepeatedUpTo("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}\n",
                        "\\pard\\sa120\\qj\\f0\\fs20 " + plain + "{\\b " + bold + "}, " + plain + "{\\i " + italic +
                            "}. " + plain + "\\par\n",
                        bytes);
}

std::vector<NamedHelpFile> LargestHelpFiles() {
    // Sizes are shifted by 20 bits, so 50 << 20 is 50 * 1048576 bytes.
    return {
        {"Cyrillic rich text, 50 MB", [] { return CyrillicRichText(50 << 20); }},
        {"NUL bytes, 64 MB", [] { return NulBytes(64 << 20); }},
        {"empty rich text paragraphs, 32 MB", [] { return EmptyParagraphs(32 << 20); }},
        {"one line without spaces, 16 MB", [] { return OneLongLine(16 << 20); }},
        {"tables 1000 deep, 8 MB", [] { return NestedTables(1000, 8 << 20); }},
        {"ten 6-megapixel JPEG photos",
         [] {
             return Photos(10, {3000, 2000});
         }},
    };
}

}  // namespace HostileHelpFiles
