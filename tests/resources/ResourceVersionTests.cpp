/*
 * Holds the version record to the other places that state the same facts: the build's version
 * macros, the desktop metadata and the properties of the Qt application. Most checks search the
 * committed text for exact XML fragments instead of parsing it, so spacing and line breaks in
 * those files matter.
 */
#include "ResourceFiles.h"
#include "resources/VersionInfo.h"

#include <QGuiApplication>
#include <cstring>
#include <gtest/gtest.h>

namespace {

TEST(VersionRecord, MatchesTheProjectVersion) {
    EXPECT_STREQ(VersionInfo::Version, TARVIK_PROJECT_VERSION);
    // Joins the four numeric parts, so that a change to the numbers or to the text alone is
    // caught.
    const QString fromParts = QStringLiteral("%1.%2.%3.%4")
                                  .arg(TARVIK_VERSION_MAJOR)
                                  .arg(TARVIK_VERSION_MINOR)
                                  .arg(TARVIK_VERSION_PATCH)
                                  .arg(TARVIK_VERSION_BUILD);
    EXPECT_EQ(fromParts, QString::fromLatin1(VersionInfo::Version)) << "FILEVERSION and the version text disagree";
}

TEST(VersionRecord, MakerIsTheDeveloperNamedInTheDesktopData) {
    const QByteArray metainfo =
        ResourceFiles::Committed(QStringLiteral("desktop/example.tarvik_games.tarvik.metainfo.xml"));
    // With an empty name the searches below would also accept empty elements.
    ASSERT_GT(std::strlen(VersionInfo::CompanyName), 0u);
    // The closing developer tag ties the name to that element, as a bare name element could belong
    // to something else. The line break and two-space indent must match the file.
    EXPECT_TRUE(metainfo.contains(QByteArray("<name>") + VersionInfo::CompanyName + "</name>\n  </developer>"));
    EXPECT_TRUE(metainfo.contains(QByteArray("<developer_name>") + VersionInfo::CompanyName + "</developer_name>"));
}

TEST(VersionRecord, DesktopFileNameIsTheIdOfTheMenuEntryAndTheMetainfo) {
    const QString id = QString::fromLatin1(VersionInfo::DesktopFileName);
    // The id is also the file name, so a wrong id reads as an empty array and the searches below
    // fail.
    const QByteArray metainfo = ResourceFiles::Committed(QStringLiteral("desktop/%1.metainfo.xml").arg(id));
    EXPECT_TRUE(metainfo.contains("<id>" + id.toLatin1() + "</id>"));
    EXPECT_TRUE(metainfo.contains("<launchable type=\"desktop-id\">" + id.toLatin1() + ".desktop</launchable>"));
    EXPECT_FALSE(ResourceFiles::Committed(QStringLiteral("desktop/%1.desktop.in").arg(id)).isEmpty());
}

TEST(VersionRecord, IsMadeKnownToQt) {
    // Must run before the properties are read. The literal values below have to be changed
    // together with the version or the id.
    VersionInfo::ApplyToApplication();
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.0"));
    EXPECT_EQ(QCoreApplication::organizationName(), QString::fromLatin1(VersionInfo::CompanyName));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("example.tarvik_games.tarvik"));
}

}  // namespace
