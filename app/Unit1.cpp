#include "app/Unit1.h"

#include "app/About.h"
#include "app/Help.h"
#include "platform/application/Application.h"
#include "platform/widgets/Announcer.h"
#include "platform/widgets/FormLook.h"
#include "platform/application/HandlerGuard.h"
#include "platform/widgets/Label.h"
#include "platform/pictures/Bitmap.h"
#include "ui_Unit1.h"

#include <QMenuBar>
#include <QResizeEvent>
#include <QShortcut>
#include <utility>

TForm1* Form1 = nullptr;

namespace {

// A caption's line breaks as a screen reader is given them.
QString Spoken(const QString& shown) {
    QString spoken = shown;
    spoken.replace(QChar(13), QChar('\n'));
    return spoken;
}

// A screen reader speaks a widget's name, so the balance, the message and the dice carry what they
// show after what they are.
void NameWithContent(QWidget* widget, const QString& what, const QString& shown) {
    widget->setAccessibleName(shown.isEmpty() ? what : what + QStringLiteral(": ") + Spoken(shown));
}

}  // namespace

// Resizable, minimise but no maximise. The flags are given at construction: changing them afterwards
// makes Qt set the window up a second time.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      ui_(std::make_unique<Ui::TForm1>()) {
    ui_->setupUi(this);
    ApplyFormLook(this);
    announcer_ = new Announcer(ui_->ClientArea);
    // The client area stays 375 x 222 under the menu bar, whatever height a style gives the bar, now
    // and later.
    resize(375, 222 + menuBar()->sizeHint().height());
    menuBar()->installEventFilter(this);
    move(318, 165);  // where it was laid out on the screen; layouts restore only a top window's size
    // The usual keys for the menu's commands, kept off the captions: F1 for Help, Ctrl+N for a
    // new game, Ctrl+Q to end the program.
    const std::pair<QKeySequence, QAction*> keys[] = {
        {QKeySequence(Qt::Key_F1), ui_->Help1},
        {QKeySequence(Qt::CTRL | Qt::Key_N), ui_->N1},
        {QKeySequence(Qt::CTRL | Qt::Key_Q), ui_->N2},
    };
    for (const auto& [sequence, action] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
    }
}

TForm1::~TForm1() = default;

// A menu bar that becomes taller or shorter (another style, a theme's font) makes the window as much
// taller or shorter, so that the table under it keeps its size.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar() && event->type() == QEvent::Resize) {
        const auto* resized = static_cast<const QResizeEvent*>(event);
        const int grown = resized->size().height() - resized->oldSize().height();
        if (resized->oldSize().isValid() && grown != 0) resize(width(), height() + grown);
    }
    return QMainWindow::eventFilter(watched, event);
}

int32_t TForm1::Number() const { return ui_->SpinEdit1->Value(); }

int32_t TForm1::Bet() const { return ui_->SpinEdit2->Value(); }

void TForm1::SetBetBound(int32_t maxValue) { ui_->SpinEdit2->setMaxValue(maxValue); }

QString TForm1::BalanceLine() const { return ui_->Label3->Caption(); }

void TForm1::SetBalanceLine(const QString& text) {
    ui_->Label3->setCaption(text);
    NameWithContent(ui_->Label3, QStringLiteral("Баланс"), text);
}

QString TForm1::MessageArea() const { return ui_->Label4->Caption(); }

void TForm1::SetMessageArea(const QString& text) {
    ui_->Label4->setCaption(text);
    NameWithContent(ui_->Label4, QStringLiteral("Сообщение"), text);
}

void TForm1::SetPlayingControlEnabled(PlayingControl control, bool enabled) {
    switch (control) {
    case PlayingControl::RollButton: ui_->BitBtn1->setEnabled(enabled); break;
    case PlayingControl::NumberField: ui_->SpinEdit1->setEnabled(enabled); break;
    case PlayingControl::BetField: ui_->SpinEdit2->setEnabled(enabled); break;
    }
}

void TForm1::ShowDieFace(Die die, int pips) {
    TImage* image = die == Die::Left ? ui_->Image1 : ui_->Image2;
    image->Picture()->Bitmap()->LoadFromResourceName(QStringLiteral("K%1").arg(pips));
    const QString side = die == Die::Left ? QStringLiteral("Левый кубик") : QStringLiteral("Правый кубик");
    NameWithContent(image, side, QString::number(pips));
    diceShown_ = true;
}

void TForm1::Notice(const QString& text) { Application->Notice(text); }

void TForm1::BitBtn1Click() {
    RunGuarded([this] { NewGame(*this); });
}

// A screen reader does not read the dice, the message area and the balance line when they change
// under a roll button that keeps the focus; the announcer tells it all three at once, after a roll and
// only then. A refused roll is told by its notice box.
void TForm1::BitBtn2Click() {
    RunGuarded([this] {
        diceShown_ = false;
        RollRequest(*this, clock_);
        if (diceShown_) AnnounceRoll();
    });
}

// The dice, what they paid (with the prompt or the end of the game) and then the balance, each as a
// screen reader reads it from its control.
void TForm1::AnnounceRoll() {
    announcer_->Announce(ui_->Image1->accessibleName() + QStringLiteral(", ") + ui_->Image2->accessibleName() +
                         QChar('\n') + Spoken(ui_->Label4->Caption()) + QChar('\n') + ui_->Label3->accessibleName());
}

void TForm1::Help1Click() {
    RunGuarded([] { Help2->exec(); });
}

void TForm1::About2Click() {
    RunGuarded([] { AboutBox->exec(); });
}

void TForm1::N2Click() {
    RunGuarded([this] { close(); });
}
