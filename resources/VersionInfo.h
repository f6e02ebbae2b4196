#pragma once

#include "version.h"

#include <QGuiApplication>
#include <QString>

// The version record as the program sees it; the executable's own record on Windows is built
// from the same macros.
namespace VersionInfo {

inline constexpr char Version[] = TARVIK_VERSION_TEXT;
inline constexpr char CompanyName[] = TARVIK_COMPANY_NAME;
// The ID of the menu entry and the software-centre data (the maker's domain reversed).
inline constexpr char DesktopFileName[] = TARVIK_DESKTOP_ID;

// Makes the version, the maker and the menu entry known to Qt, which shows and uses them in its own
// places: the entry's ID goes to the desktop with the windows, so that docks and task switchers
// show them under the entry's name and icon.
inline void ApplyToApplication() {
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version));
    QCoreApplication::setOrganizationName(QString::fromLatin1(CompanyName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(DesktopFileName));
}

}  // namespace VersionInfo
