#pragma once

#include <QString>

class QWidget;

// Hands a link ("mailto:…", "https://…") to the desktop's handler for links, as a shell would.
// What the handler does with it is outside the program, and nothing is reported either way.
void ShellOpen(QWidget* owner, const QString& target);
