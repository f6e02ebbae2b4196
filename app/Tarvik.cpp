#include "app/About.h"
#include "app/Help.h"
#include "app/Unit1.h"
#include "platform/application/Application.h"
#include "platform/application/FontConfigPreload.h"
#include "resources/VersionInfo.h"

int main(int argc, char** argv) {
    FontConfigPreload fontConfig;  // loads on another core while Qt sets up
    TApplication application(argc, argv, &fontConfig);
    VersionInfo::ApplyToApplication();
    application.CreateForm(Form1);
    application.CreateForm(AboutBox);
    application.CreateForm(Help2);
    return application.Run();
}
