#include "app/About.h"

#include "platform/widgets/FormLook.h"
#include "platform/application/HandlerGuard.h"
#include "platform/widgets/Label.h"
#include "platform/application/Shell.h"
#include "ui_About.h"

#include <cmath>

TAboutBox* AboutBox = nullptr;

const QString TAboutBox::kMailAddress = QStringLiteral("info@tarvik-games.example");
const QString TAboutBox::kWebAddress = QStringLiteral("https://tarvik-games.example/");
const QString TAboutBox::kCopyright = QStringLiteral("© 2026 Tarvik Games");

// A fixed frame with a caption and no caption buttons at all: "Ok" is the way out. Given at
// construction: changing the flags afterwards makes Qt set the window up a second time.
TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ui_(std::make_unique<Ui::TAboutBox>()) {
    ui_->setupUi(this);
    ApplyFormLook(this);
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

void TAboutBox::FormCreate() { FitWidth(); }

int TAboutBox::FittedOuterWidth() const { return ui_->Label4->x() + ui_->Label4->Width() + 20; }

// The rule is for the outer width, frame included: the client area gets what the frame leaves.
// Before the window is shown, and where there is no frame, the two widths are the same.
void TAboutBox::FitWidth() {
    const int outer = FittedOuterWidth();
    const int frame = frameGeometry().width() - width();
    setFixedWidth(outer - frame);
    ui_->Button1->move(CentredLeft(outer, ui_->Button1->width()), ui_->Button1->y());
}

bool TAboutBox::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    // A window manager reports its frame after the window is mapped, when it places the window.
    if (event->type() == QEvent::Show || event->type() == QEvent::Move) FitWidth();
    return handled;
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
