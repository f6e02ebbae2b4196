#include "app/About.h"
#include "app/Help.h"
#include "app/Unit1.h"
#include "platform/application/Application.h"
#include "resources/VersionInfo.h"

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    VersionInfo::ApplyToApplication();
    application.CreateForm(Form1);
    application.CreateForm(AboutBox);
    application.CreateForm(Help2);
    return application.Run();
}
