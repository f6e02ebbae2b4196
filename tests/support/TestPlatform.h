#pragma once

#include <QByteArray>
#include <QtGlobal>

// The test programs' windows go to Qt's offscreen platform, which needs no display, unless the caller
// chose another. The Windows build's static Qt has no offscreen platform (it needs FreeType): there the
// tests run on the Windows platform, under Wine on a virtual display.
inline void UseTestPlatform() {
#ifndef Q_OS_WIN
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
}
