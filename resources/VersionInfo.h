#pragma once

#include "version.h"

#include <QCoreApplication>
#include <QString>

// The version record as the program sees it; the executable's own record on Windows is built
// from the same macros.
namespace VersionInfo {

inline constexpr char Version[] = TARVIK_VERSION_TEXT;
inline constexpr char CompanyName[] = TARVIK_COMPANY_NAME;

// Makes the version and the maker known to Qt, which shows and uses them in its own places.
inline void ApplyToApplication() {
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version));
    QCoreApplication::setOrganizationName(QString::fromLatin1(CompanyName));
}

} // namespace VersionInfo
