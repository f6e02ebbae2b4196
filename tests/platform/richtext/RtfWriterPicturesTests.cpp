// The pictures of the help page as LibreOffice, AbiWord and pandoc save it
// (tests/fixtures/rtf-writers/README.md): every picture that manifest.tsv says a reader shows is in
// the document, in the same order, at the size its file gives it, and decodes.
#include "RtfTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTextBlock>
#include <QTextImageFormat>
#include <QUrl>
#include <gtest/gtest.h>
#include <map>

namespace {

// The build must define the macro as a quoted string literal, since QStringLiteral works on
// literals alone.
const QString kFolder = QStringLiteral(TARVIK_RTF_WRITER_FIXTURES);

// File name -> the sizes in pixels of the pictures it shows, in order.
std::map<QString, std::vector<QSize>> ShownPictures() {
    QFile manifest(kFolder + "/manifest.tsv");
    EXPECT_TRUE(manifest.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList header = QString::fromUtf8(manifest.readLine()).trimmed().split(u'\t');
    // Columns are found by their header names, so their order in the manifest is free. A name
    // missing from the header would give -1, which is no valid index into a row.
    const auto column = [&](const char* name) { return header.indexOf(QLatin1String(name)); };
    std::map<QString, std::vector<QSize>> pictures;
    while (!manifest.atEnd()) {
        const QStringList row = QString::fromUtf8(manifest.readLine()).trimmed().split(u'\t');
        // The size check comes first so that the lookups by column stay in range; an empty line
        // splits into one empty field and is passed over here.
        if (row.size() != header.size() || row[column("shown")] != "1") continue;
        // The first shown picture of a file creates its entry and later rows append, so row order
        // is picture order: rows of 10 x 20 and 30 x 40 give {10x20, 30x40}.
        pictures[row[column("file")]].emplace_back(row[column("pxw")].toInt(), row[column("pxh")].toInt());
    }
    return pictures;
}

}  // namespace

TEST(RtfWriterPictures, EveryPictureShownAtItsSize) {
    const auto expected = ShownPictures();
    const QStringList files = QDir(kFolder).entryList({"*.rtf"}, QDir::Files, QDir::Name);
    // Without this a wrong or empty folder would leave the loop nothing to check and the test
    // would pass.
    ASSERT_GE(files.size(), 30);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QFile file(kFolder + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        const auto document = ReadRtf(std::string_view(bytes.constData(), size_t(bytes.size())));
        std::vector<QSize> sizes;
        for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                if (!format.isImageFormat()) continue;
                const QTextImageFormat image = format.toImageFormat();
                sizes.emplace_back(qRound(image.width()), qRound(image.height()));
                // A name with no resource and a resource that holds no image both end as a null
                // QImage, so the check below catches either.
                const QVariant pixels = document->resource(QTextDocument::ImageResource, QUrl(image.name()));
                // The size is already added, so this number counts from 1, while the size checks
                // below count from 0.
                EXPECT_FALSE(pixels.value<QImage>().isNull()) << "picture " << sizes.size() << " does not decode";
            }
        }
        // A file with no shown rows has no entry, and then the document must hold no pictures.
        const auto found = expected.find(name);
        const std::vector<QSize> wanted = found == expected.end() ? std::vector<QSize>() : found->second;
        // Fatal, because the loop below indexes both lists by one counter; it also ends the test,
        // leaving later files unchecked.
        ASSERT_EQ(sizes.size(), wanted.size());
        for (size_t i = 0; i < sizes.size(); ++i) {
            EXPECT_NEAR(sizes[i].width(), wanted[i].width(), 1) << "picture " << i;
            EXPECT_NEAR(sizes[i].height(), wanted[i].height(), 1) << "picture " << i;
        }
    }
}
