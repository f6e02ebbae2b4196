#include "platform/application/Shell.h"

#include <QDesktopServices>
#include <QUrl>

// Links go to the registered URL handlers (and so to the desktop), never to a command line.
void ShellOpen(QWidget*, const QString& target) { QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode)); }
