#include "app/Help.h"

#include "platform/widgets/FormLook.h"
#include "ui_Help.h"

THelp2* Help2 = nullptr;

THelp2::THelp2(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::THelp2>()) {
    ui_->setupUi(this);
    ApplyFormLook(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    move(200, 109);
}

THelp2::~THelp2() = default;

void THelp2::FormCreate() { ui_->RichEdit1->LoadFromFile(QStringLiteral("Readme.rtf")); }
