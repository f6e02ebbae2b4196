#include "platform/application/Shell.h"

#include <QWidget>

#include <windows.h>
#include <shellapi.h>

// The shell's default action for the link, owned by the window, shown; its result is not looked at.
void ShellOpen(QWidget* owner, const QString& target) {
    const QByteArray file = target.toLocal8Bit();
    ShellExecuteA(owner ? reinterpret_cast<HWND>(owner->winId()) : nullptr, nullptr, file.constData(), nullptr, nullptr,
                  SW_SHOW);
}
