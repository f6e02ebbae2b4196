#include "app/About.h"

#include "platform/HandlerGuard.h"
#include "platform/Shell.h"
#include "ui_About.h"

#include <cmath>

TAboutBox* AboutBox = nullptr;

const QString TAboutBox::kMailAddress = QStringLiteral("info@tarvik-games.example");
const QString TAboutBox::kWebAddress = QStringLiteral("https://tarvik-games.example/");
const QString TAboutBox::kCopyright = QStringLiteral("© 2026 Tarvik Games");

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>()) {
    ui_->setupUi(this);
    // A fixed frame with a caption and no caption buttons at all: "Ok" is the way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui_->Label3->setCaption(kCopyright);
    ui_->Label4->setCaption(QStringLiteral("E-mail: ") + kMailAddress);
    ui_->Label5->setCaption(kWebAddress);
    setFixedHeight(height());
    move(352, 174);
}

TAboutBox::~TAboutBox() = default;

int TAboutBox::CentredLeft(int windowWidth, int buttonWidth) {
    // The default floating-point rounding mode rounds halves to the even neighbour.
    return static_cast<int>(std::nearbyint((windowWidth - buttonWidth) * 0.5));
}

void TAboutBox::FormCreate() {
    const int width = ui_->Label4->x() + ui_->Label4->width() + 20;
    setFixedWidth(width);
    ui_->Button1->move(CentredLeft(width, ui_->Button1->width()), ui_->Button1->y());
}

void TAboutBox::Label4Click() {
    RunGuarded([this] { ShellOpen(this, QStringLiteral("mailto:") + kMailAddress); });
}

void TAboutBox::Label5Click() {
    RunGuarded([this] { ShellOpen(this, kWebAddress); });
}

void TAboutBox::Button1Click() {
    RunGuarded([this] { accept(); });
}
