// Code pages read the same on every system: single-byte pages from our own tables, multi-byte pages
// through the system's converter, and a page nobody knows as Windows' Western page.
#include "platform/base/CodePage.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

QString Decoded(std::string_view bytes, int codePage) {
    TextDecoder decoder;
    QString text;
    decoder.Append(text, bytes, codePage);
    return text;
}

TEST(CodePage, EveryKindOfPageReadsItsOwnCharacters) {
    struct Case {
        int codePage;
        std::string bytes;
        const char16_t* expected;
    };
    const Case cases[] = {
        {1252, "caf\xE9 \x80 \x93x\x94", u"café € “x”"},
        {1250, "\x8A\x9A\xE8", u"Ššč"},
        {1251, "\xCF\xF0\xE8\xE2\xE5\xF2 \xB9", u"Привет №"},
        {1253, "\xC1\xE2", u"Αβ"},
        {1255, "\xF9\xEC", u"של"},
        {874, "\xA1", u"ก"},
        {437, "\x82\xC9", u"é╔"},
        {850, "\x82\xB5", u"éÁ"},
        {866, "\x8F\xE0", u"Пр"},
        {20866, "\xF0\xD2", u"Пр"},
        {10000, "\x8E\x87", u"éá"},
        {28605, "\xA4", u"€"},
        {12345, "\xE9", u"é"},  // no such page: Windows' Western page
        {932, "\x82\xA0\x93\xFA", u"あ日"},
        {936, "\xC4\xE3\xBA\xC3", u"你好"},
        {949, "\xB0\xA1", u"가"},
        {950, "\xA4\xA4", u"中"},
        {65001, "\xD0\x9F\xE2\x82\xAC", u"П€"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codePage);
        EXPECT_EQ(Decoded(c.bytes, c.codePage), QString::fromUtf16(c.expected));
    }
}

// The tables are ICU's converters read byte by byte; a change of either shows here. Made where the
// generator runs: on Windows there is no ICU to compare with.
TEST(CodePage, CommittedTablesAreWhatTheirGeneratorMakes) {
#ifndef TARVIK_MAKE_CODE_PAGE_TABLES
    GTEST_SKIP() << "the table generator is built on Linux only, beside ICU";
#else
    QTemporaryDir folder;
    const QString made = folder.filePath("CodePageTables.cpp");
    QProcess generator;
    generator.start(QStringLiteral(TARVIK_MAKE_CODE_PAGE_TABLES), {made});
    ASSERT_TRUE(generator.waitForFinished(60000));
    ASSERT_EQ(generator.exitCode(), 0) << generator.readAllStandardError().toStdString();
    QFile committed(QStringLiteral(TARVIK_SOURCE_DIR "/platform/base/CodePageTables.cpp")), fresh(made);
    ASSERT_TRUE(committed.open(QIODevice::ReadOnly) && fresh.open(QIODevice::ReadOnly));
    EXPECT_TRUE(committed.readAll() == fresh.readAll()) << "rerun tarvik_make_code_page_tables";
#endif
}

}  // namespace
