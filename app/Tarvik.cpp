#include "app/About.h"
#include "app/Help.h"
#include "app/Unit1.h"
#include "platform/application/Application.h"
#include "platform/application/QtTranslations.h"
#include "resources/VersionInfo.h"

#include <QLocale>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    // The game speaks Russian, and so do the texts Qt draws for it: edit menus, standard buttons.
    InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    VersionInfo::ApplyToApplication();
    application.CreateForm(Form1);
    application.CreateForm(AboutBox);
    application.CreateForm(Help2);
    return application.Run();
}
