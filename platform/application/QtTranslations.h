#pragma once

#include <QLocale>

// Qt's own texts (the context menus of edit fields, standard buttons and dialogs) in the language of
// the program's interface, whatever the user's locale. They come from Qt's translations installed
// with Qt; where those are missing, the texts stay in English. Returns whether they were found.
bool InstallQtTranslations(const QLocale& language);
