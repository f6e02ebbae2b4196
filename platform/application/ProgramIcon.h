#pragma once

#include <QIcon>

// The program's icon: MAINICON and renderings of the same picture at the desktop's other icon sizes,
// so that task bars and switchers on dense screens show a sharp icon. Decoded at once, without asking
// any of Qt's image format plugins.
QIcon ProgramIcon();
