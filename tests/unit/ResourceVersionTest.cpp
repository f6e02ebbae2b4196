/*
 * Keeps the program's version details in step across the places that repeat them: the VersionInfo
 * constants, the version macros, the desktop metadata, Qt's application properties and the Windows
 * resource script. The script is not compiled here; it is read as text and searched for exact
 * statements, so a change in spacing fails a test as much as a change in value.
 */
#include "ResourceFiles.h"
#include "resources/VersionInfo.h"

#include <QCoreApplication>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QString ResourceScript() { return QString::fromUtf8(ResourceFiles::Committed(QStringLiteral("Tarvik.rc"))); }

TEST(VersionRecord, MatchesTheProjectVersion) {
    EXPECT_STREQ(VersionInfo::Version, TARVIK_PROJECT_VERSION);
    // Rebuilds the text from the four numeric macros, which the script's FILEVERSION uses, while
    // its version strings use a separate text macro.
    const QString fromParts = QStringLiteral("%1.%2.%3.%4")
                                  .arg(TARVIK_VERSION_MAJOR)
                                  .arg(TARVIK_VERSION_MINOR)
                                  .arg(TARVIK_VERSION_PATCH)
                                  .arg(TARVIK_VERSION_BUILD);
    EXPECT_EQ(fromParts, QString::fromLatin1(VersionInfo::Version)) << "FILEVERSION and the version text disagree";
}

TEST(VersionRecord, MakerIsTheDeveloperNamedInTheDesktopData) {
    const QByteArray metainfo = ResourceFiles::Committed(QStringLiteral("desktop/example.tarvik_games.Tarvik.metainfo.xml"));
    // With an empty name the search below would be satisfied by an empty developer_name element.
    ASSERT_GT(std::strlen(VersionInfo::CompanyName), 0u);
    EXPECT_TRUE(metainfo.contains(QByteArray("<developer_name>") + VersionInfo::CompanyName + "</developer_name>"));
}

TEST(VersionRecord, IsMadeKnownToQt) {
    VersionInfo::ApplyToApplication();
    // Written out as a literal, so a new version number has to be entered here as well.
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(QCoreApplication::organizationName(), QString::fromLatin1(VersionInfo::CompanyName));
}

TEST(WindowsResourceScript, DeclaresEveryResourceAndVersionEntry) {
    const QString script = ResourceScript();
    ASSERT_FALSE(script.isEmpty());
    // The line break after FILEFLAGS 0 belongs to the search: without it, a value such as 0x1
    // would match too.
    const char* const statements[] = {
        R"(#include "resources/version.h")",
        R"(MAINICON ICON "resources/icons/MAINICON.ico")",
        R"(K1 BITMAP "resources/dice/K1.bmp")",
        R"(K6 BITMAP "resources/dice/K6.bmp")",
        R"(FILEVERSION TARVIK_VERSION_MAJOR, TARVIK_VERSION_MINOR, TARVIK_VERSION_PATCH, TARVIK_VERSION_BUILD)",
        R"(PRODUCTVERSION TARVIK_VERSION_MAJOR, TARVIK_VERSION_MINOR, TARVIK_VERSION_PATCH, TARVIK_VERSION_BUILD)",
        "FILEFLAGS 0\n",
        R"(FILEOS VOS__WINDOWS32)",
        R"(FILETYPE VFT_APP)",
        R"(BLOCK "041904E3")",
        R"(VALUE "CompanyName", TARVIK_COMPANY_NAME)",
        R"(VALUE "FileVersion", TARVIK_VERSION_TEXT)",
        R"(VALUE "ProductVersion", TARVIK_VERSION_TEXT)",
        R"(VALUE "Translation", 0x0419, 1251)",
    };
    for (const char* statement : statements) {
        EXPECT_TRUE(script.contains(QString::fromLatin1(statement))) << statement;
    }
}

TEST(WindowsResourceScript, GivesTheDieFacesTheRussianLanguage) {
    const QString script = ResourceScript();
    const qsizetype firstFace = script.indexOf(QStringLiteral("K1 BITMAP"));
    ASSERT_GE(firstFace, 0);
    // A LANGUAGE statement holds for the resources after it until the next one, so the nearest one
    // before K1 decides. The 38 characters compared below are exactly the length of the expected
    // statement.
    const qsizetype language = script.lastIndexOf(QStringLiteral("LANGUAGE "), firstFace);
    EXPECT_EQ(script.mid(language, 38), QStringLiteral("LANGUAGE LANG_RUSSIAN, SUBLANG_DEFAULT"));
    EXPECT_EQ(script.indexOf(QStringLiteral("LANGUAGE "), firstFace), -1) << "a later LANGUAGE would change the faces";
}

TEST(WindowsResourceScript, LeavesTheOtherStringEntriesEmpty) {
    const QString script = ResourceScript();
    for (const char* name : {"FileDescription", "InternalName", "LegalCopyright", "LegalTrademarks",
                             "OriginalFilename", "ProductName", "Comments"}) {
        // The search includes the closing quotes and the line break, so an entry with any text in
        // it does not match.
        EXPECT_TRUE(script.contains(QStringLiteral("VALUE \"%1\", \"\"\n").arg(QString::fromLatin1(name)))) << name;
    }
}

} // namespace
