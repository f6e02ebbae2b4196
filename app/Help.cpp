#include "app/Help.h"

#include "platform/widgets/FormLook.h"
#include "ui_Help.h"

THelp2* Help2 = nullptr;

// A dialog of the main window, resizable, with the usual caption buttons. Given at construction:
// changing the flags afterwards makes Qt set the window up a second time.
THelp2::THelp2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::THelp2>()) {
    ui_->setupUi(this);
    ApplyFormLook(this);
    move(200, 109);
}

THelp2::~THelp2() = default;

void THelp2::FormCreate() { ui_->RichEdit1->LoadFromFile(QStringLiteral("Readme.rtf")); }
