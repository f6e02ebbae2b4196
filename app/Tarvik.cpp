#include "platform/Application.h"

#include <QWidget>

int main(int argc, char** argv) {
    TApplication application(argc, argv);
    QWidget placeholder;
    placeholder.show();
    return application.exec();
}
