// Every rich text file of the test corpus shows the text it showed when its expectation was
// written: tests/fixtures/rtf-shown/<folder>/<name>.txt holds what TextOf gives for <folder>/<name>.rtf
// (paragraphs ended by '\n', a picture as U+FFFC). A new construct the reader learns must not change
// the text of files that do not use it. A file added to these folders needs its expected text.
#include "RtfTestSupport.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QStringLiteral(TARVIK_SOURCE_DIR);

QByteArray Contents(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) ADD_FAILURE() << path.toStdString() << " cannot be read";
    return file.readAll();
}

}  // namespace

TEST(RtfShownText, TheCorpusShowsTheSameText) {
    const QStringList folders = {"tests/fixtures/rtf", "tests/fixtures/rtf-writers", "resources"};
    for (const QString& folder : folders) {
        const QDir sources(kSourceDir + u'/' + folder);
        const QString expected = kSourceDir + "/tests/fixtures/rtf-shown/" + sources.dirName() + u'/';
        const QStringList names = sources.entryList({"*.rtf"}, QDir::Files, QDir::Name);
        EXPECT_FALSE(names.isEmpty()) << folder.toStdString();
        for (const QString& name : names) {
            SCOPED_TRACE((folder + u'/' + name).toStdString());
            const QByteArray rtf = Contents(sources.filePath(name));
            const QString shown = TextOf(*ReadRtf(std::string_view(rtf.constData(), size_t(rtf.size()))));
            EXPECT_EQ(shown, QString::fromUtf8(Contents(expected + QFileInfo(name).completeBaseName() + ".txt")));
        }
    }
}
