#pragma once

#include <QByteArray>
#include <QSize>

#include <functional>
#include <vector>

// Help files made to cost a reader as much as their bytes allow, at any size: the unit tests read
// small ones, the benchmarks ones at the size limit.
namespace HostileHelpFiles {

QByteArray NulBytes(qsizetype bytes);
// Plain text on one line with nowhere to break it.
QByteArray OneLongLine(qsizetype bytes);
// Empty lines, or empty rich text paragraphs: the most paragraphs a byte can buy.
QByteArray EmptyLines(qsizetype bytes);
QByteArray EmptyParagraphs(qsizetype bytes);
// One table cell nested this deep.
QByteArray NestedTable(int depth);
// Tables nested this deep, one after the other, up to about this many bytes.
QByteArray NestedTables(int depth, qsizetype bytes);
// PNG pictures of this many pixels, each of one colour and shown at 1 x 1, up to about this many bytes.
QByteArray LargePicturesShownSmall(const QSize& pixels, qsizetype bytes);
// Photo-like JPEGs of this many pixels (shades with grain, as a camera's pictures compress), one
// after the other in \pict groups as word processors store them, shown 6 inches wide.
QByteArray Photos(int count, const QSize& pixels);
// Ordinary rich text: Cyrillic paragraphs in Windows-1251 with bold and italic runs.
QByteArray CyrillicRichText(qsizetype bytes);

// The largest help files a player may meet, whatever the size limit: each with what it is and how to
// make it.
struct NamedHelpFile {
    const char* name;
    std::function<QByteArray()> make;
};
std::vector<NamedHelpFile> LargestHelpFiles();

}  // namespace HostileHelpFiles
