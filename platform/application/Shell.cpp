#include "platform/application/Shell.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#endif

void ShellOpen([[maybe_unused]] QWidget* owner, const QString& target) {
#ifdef Q_OS_WIN
    const QByteArray file = target.toLocal8Bit();
    ShellExecuteA(owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr, nullptr, file.constData(), nullptr,
                  nullptr, SW_SHOW);
#else
    // Links go to the registered URL handlers (and so to the desktop), never to a command line.
    QDesktopServices::openUrl(QUrl(target, QUrl::StrictMode));
#endif
}
