#include "platform/InterfaceFont.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

QString InstallInterfaceFont() {
    QString family;
    for (const char* file : {":/FONTS/LiberationSans-Regular.ttf", ":/FONTS/LiberationSans-Bold.ttf"}) {
        int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) family = families.front();
    }
    if (!family.isEmpty()) QFont::insertSubstitution(kLayoutFontFamily, family);
    return family;
}
