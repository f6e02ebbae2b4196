// The version record's values in one place, as plain macros so that both the Windows resource
// script and the C++ code can include them.
#ifndef TARVIK_VERSION_H
#define TARVIK_VERSION_H

#define TARVIK_VERSION_MAJOR 1
#define TARVIK_VERSION_MINOR 0
#define TARVIK_VERSION_PATCH 0
#define TARVIK_VERSION_BUILD 0
#define TARVIK_VERSION_TEXT "1.0.0.0"
#define TARVIK_COMPANY_NAME "Tarvik Games"
#define TARVIK_DESKTOP_ID "example.tarvik_games.tarvik"

#endif
