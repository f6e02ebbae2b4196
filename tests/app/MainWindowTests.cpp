/*
 * Drives the real main window the way a user does, with clicks, keys and menu actions, and reads
 * the results back from its labels, fields and pictures. Qt Test builds and shows a new form
 * before each test function and destroys it after, so no game carries over. Dice are made
 * predictable by giving the form a fixed clock before the roll button is clicked. Notices open as
 * modal boxes, so a test that provokes one first creates a catcher that records it.
 */
#include "DiceClock.h"
#include "ModalCatcher.h"
#include "TestPlatform.h"
#include "app/Unit1.h"
#include "platform/application/Application.h"
#include "platform/widgets/SystemColours.h"
#include "ui_Unit1.h"

#include <QAccessible>
#include <QAction>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

const QString kPrompt = QStringLiteral("Загадайте число от 2 до 12, и сделайте ставку.");
const QString kCR = QString(QChar(13));

// Looks up the object name, not the caption, so the names used in the tests must match those given
// in the form.
QAction* MenuAction(QWidget* window, const QString& name) { return window->findChild<QAction*>(name); }

// The names the window's notifications for screen readers have each time one is shown; Qt tells
// screen readers of every showing of a widget (the offscreen platform has no bridge to record that).
class ShownNotifications : public QObject {
public:
    explicit ShownNotifications(QWidget* window) {
        // Only widgets that exist at this moment are watched, so the object has to be made after
        // the form is built and before the first roll that should be heard.
        for (QWidget* control : window->findChildren<QWidget*>())
            if (QAccessible::queryAccessibleInterface(control)->role() == QAccessible::Notification)
                control->installEventFilter(this);
    }

    QStringList names;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The name is read at the moment of showing, so the form has to set the text first. A
        // widget that is already visible gets no second Show event, so a repeated roll is counted
        // only if the notification was hidden in between.
        if (event->type() == QEvent::Show)
            names << QAccessible::queryAccessibleInterface(watched)->text(QAccessible::Name);
        // The event is only observed; returning true would keep it from the widget.
        return false;
    }
};

}  // namespace

class MainWindowTests : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    // Points into the form and is not owned: it is valid from init to cleanup and is set again for
    // the next test.
    Ui::TForm1* ui = nullptr;

    void TypeInto(TSpinEdit* field, int value) {
        field->setFocus();
        field->setValue(value);
    }

    // The clock stays in the form after the click, so a later click on the button without a new
    // clock would draw the same dice.
    void RollWithDice(int first, int second) {
        form->SetClock([ms = ClockFor(first, second)] { return ms; });
        QTest::mouseClick(ui->BitBtn1, Qt::LeftButton);
    }

private slots:
    void init() {
        form = std::make_unique<TForm1>();
        ui = &form->Controls();
        form->show();
        // Waits until the window is really on screen, since focus, key and paint checks depend on
        // that.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }
    void cleanup() { form.reset(); }

    void LayoutAtStart() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Игра \"Тарвик\""));
        QCOMPARE(form->centralWidget()->size(), QSize(375, 222));
        QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
        QCOMPARE(ui->Label3->Caption(), QString());
        QCOMPARE(ui->Label4->Caption(), QString());
        QCOMPARE(ui->SpinEdit1->Value(), 2);
        QCOMPARE(ui->SpinEdit2->Value(), 1);
        QVERIFY(!ui->BitBtn1->isEnabled());
        QVERIFY(!ui->SpinEdit1->isEnabled());
        QVERIFY(!ui->SpinEdit2->isEnabled());
        QVERIFY(ui->BitBtn2->isEnabled());
        // Before the first roll a die has no picture, which may show as no graphic at all or as an
        // empty one.
        QVERIFY(ui->Image1->Picture()->Graphic() == nullptr || ui->Image1->Picture()->Graphic()->Empty());
        struct Place {
            QWidget* control;
            QRect rect;
        };
        const Place places[] = {
            {ui->Label3, {0, 0, 375, 24}},      {ui->Image1, {16, 32, 64, 64}},     {ui->Image2, {88, 32, 64, 64}},
            {ui->SpinEdit1, {272, 32, 73, 22}}, {ui->SpinEdit2, {272, 72, 73, 22}}, {ui->BitBtn1, {16, 120, 137, 41}},
            {ui->BitBtn2, {208, 120, 153, 41}}, {ui->Label4, {0, 168, 375, 54}},
        };
        // The client area is 375 by 222: the balance line takes the top 24 pixels and the message
        // area the last 54, starting at 168.
        for (const Place& place : places) QCOMPARE(place.control->geometry(), place.rect);
        QCOMPARE(ui->Label1->pos(), QPoint(192, 32));
        QCOMPARE(ui->Label2->pos(), QPoint(192, 72));
        QCOMPARE(ui->BitBtn1->text(), QStringLiteral("Бросить кости"));
        QCOMPARE(ui->BitBtn2->text(), QStringLiteral("Новая игра"));
    }

    // Fonts and colours as laid out; none comes from a style sheet, which would put every control of
    // the window on Qt's slower style sheet style.
    void LaidOutLook() {
        struct Look {
            QWidget* control;
            int pixelSize;
            bool bold;
        };
        const Look looks[] = {
            {form.get(), 11, false}, {ui->Label3, 19, true},  {ui->Label1, 16, true},  {ui->Label2, 16, true},
            {ui->BitBtn1, 13, true}, {ui->BitBtn2, 13, true}, {ui->Label4, 13, false},
        };
        for (const Look& look : looks) {
            QCOMPARE(look.control->font().pixelSize(), look.pixelSize);
            QCOMPARE(look.control->font().bold(), look.bold);
            // The family is compared with the form's own rather than with a fixed name, so the
            // test does not depend on which fonts are installed.
            QCOMPARE(look.control->font().family(), form->font().family());
        }
        QCOMPARE(ui->Label3->palette().color(QPalette::WindowText), QColor(Qt::white));
        // The sample points avoid the controls between the labels: at (5, 110) the dice have ended
        // at y = 96 and the roll button begins only at x = 16, y = 120.
        const QImage shown = form->centralWidget()->grab().toImage();
        QCOMPARE(shown.pixelColor(2, 12), QColor(0, 0, 255));          // the balance line
        QCOMPARE(shown.pixelColor(5, 110), QColor(0, 128, 0));         // the table
        QCOMPARE(shown.pixelColor(5, 200), SystemColours::clBtnFace);  // the message area
        QVERIFY(qApp->styleSheet().isEmpty());
        for (const QWidget* control : form->findChildren<QWidget*>()) QVERIFY(control->styleSheet().isEmpty());
    }

    // A style that draws the menu bar taller pushes nothing off the window: it grows by as much.
    void TallerMenuBarKeepsTheTable() {
        QFont tall = ui->MainMenu1->font();
        tall.setPixelSize(30);
        ui->MainMenu1->setFont(tall);
        // The new font takes effect through the event loop, so both the bar's height and the
        // form's answer to it are polled rather than read at once.
        QTRY_VERIFY(ui->MainMenu1->height() > 30);
        QTRY_COMPARE(form->centralWidget()->size(), QSize(375, 222));
        QCOMPARE(form->height(), 222 + ui->MainMenu1->height());
    }

    void MenuItems() {
        const QList<QAction*> bar = ui->MainMenu1->actions();
        QCOMPARE(bar.size(), 3);
        QCOMPARE(bar[0]->text(), QStringLiteral("Игра"));
        // Without a submenu the item is a command of its own, and choosing it acts at once.
        QVERIFY(bar[0]->menu() == nullptr);
        QCOMPARE(bar[1]->text(), QStringLiteral("Помощь"));
        QVERIFY(bar[1]->menu() != nullptr);
        QCOMPARE(bar[1]->menu()->actions().size(), 2);
        QCOMPARE(bar[1]->menu()->actions()[0]->text(), QStringLiteral("Help"));
        QCOMPARE(bar[1]->menu()->actions()[1]->text(), QStringLiteral("About..."));
        QCOMPARE(bar[2]->text(), QStringLiteral("Выход"));
        QVERIFY(!ui->MainMenu1->isNativeMenuBar());
    }

    void EnterPressesTheFocusedButton() {
        ui->BitBtn2->setFocus();
        // By default a Qt push button outside a dialog does not take Return as a press, so this
        // behaviour has to be provided by the window.
        QTest::keyClick(ui->BitBtn2, Qt::Key_Return);
        QCOMPARE(ui->Label3->Caption(), QStringLiteral("$1000"));
    }

    void BeforeTheFirstGameNothingCanBePlayed() {
        QTest::mouseClick(ui->BitBtn1, Qt::LeftButton);
        // Keys go to the inner widget that would hold the focus, if there is one, and otherwise to
        // the field itself. The field is disabled, so the 9 must not change its value of 2.
        QTest::keyClicks(ui->SpinEdit1->focusWidget() ? ui->SpinEdit1->focusWidget() : ui->SpinEdit1, "9");
        QCOMPARE(ui->Label4->Caption(), QString());
        QCOMPARE(ui->SpinEdit1->Value(), 2);
    }

    void FullGameByClicks() {
        QTest::mouseClick(ui->BitBtn2, Qt::LeftButton);
        QCOMPARE(ui->Label3->Caption(), QStringLiteral("$1000"));
        QCOMPARE(ui->Label4->Caption(), kPrompt);
        QCOMPARE(ui->Label3->accessibleName(), QStringLiteral("Баланс: $1000"));
        QCOMPARE(ui->Label4->accessibleName(), QStringLiteral("Сообщение: ") + kPrompt);
        QVERIFY(ui->BitBtn1->isEnabled() && ui->SpinEdit1->isEnabled() && ui->SpinEdit2->isEnabled());

        // Number 8 against 5 + 4 = 9 is the right side but no exact hit: 1000 - 100 + 100 leaves
        // the balance at 1000.
        TypeInto(ui->SpinEdit1, 8);
        TypeInto(ui->SpinEdit2, 100);
        RollWithDice(5, 4);
        QCOMPARE(ui->Label3->Caption(), QStringLiteral("1000"));
        QCOMPARE(ui->Label4->Caption(), QStringLiteral("Выпало число 9, Ваш выигрыш составил $100") + kCR + kPrompt);
        // Caption returns the carriage return exactly as the rules wrote it, while the text given
        // to Qt has a line feed in its place.
        QCOMPARE(ui->Label4->text(),
                 QStringLiteral("Выпало число 9, Ваш выигрыш составил $100\n") + kPrompt);  // shown on two lines
        QVERIFY(ui->Image1->Picture()->Graphic() && !ui->Image1->Picture()->Graphic()->Empty());
        QCOMPARE(ui->Image1->accessibleName(), QStringLiteral("Левый кубик: 5"));
        QCOMPARE(ui->Image2->accessibleName(), QStringLiteral("Правый кубик: 4"));
        QCOMPARE(ui->Label4->accessibleName(),
                 QStringLiteral("Сообщение: Выпало число 9, Ваш выигрыш составил $100\n") + kPrompt);
        QCOMPARE(ui->Image1->Picture()->Width(), 64);

        // The number field still holds 8, and a 7 belongs to neither side, so the whole balance is
        // lost.
        TypeInto(ui->SpinEdit2, 1000);
        RollWithDice(3, 4);
        QCOMPARE(ui->Label3->Caption(), QStringLiteral("0"));
        QCOMPARE(ui->Label4->Caption(), QStringLiteral("Выпало число 7, Ваш выигрыш составил $0") + kCR +
                                            QStringLiteral("Вы проигрались в пух и прах, игра закончена."));
        QVERIFY(!ui->BitBtn1->isEnabled() && !ui->SpinEdit1->isEnabled() && !ui->SpinEdit2->isEnabled());
        QCOMPARE(ui->SpinEdit2->MaxValue(), 0);

        // The menu still starts a new game after ruin, when the roll button and both fields are
        // disabled.
        MenuAction(form.get(), "N1")->trigger();
        QCOMPARE(ui->Label3->Caption(), QStringLiteral("$1000"));
        QVERIFY(ui->BitBtn1->isEnabled());
        QCOMPARE(ui->SpinEdit2->MaxValue(), 1000);
    }

    void NoticeForABetAboveTheBalance() {
        QTest::mouseClick(ui->BitBtn2, Qt::LeftButton);
        TypeInto(ui->SpinEdit1, 2);
        // After this loss the field's upper bound is 400 but its value stays 600. That is what
        // lets the next click reach the rule about too little money.
        TypeInto(ui->SpinEdit2, 600);
        RollWithDice(6, 6);  // loses 600, the field keeps 600
        QCOMPARE(ui->Label3->Caption(), QStringLiteral("400"));
        // Kept to prove below that the refused roll leaves the last message in place.
        const QString message = ui->Label4->Caption();

        // Must exist before the click, because the notice opens while the click is being handled.
        ModalCatcher catcher(true);
        QTest::mouseClick(ui->BitBtn1, Qt::LeftButton);
        QCOMPARE(catcher.seen.size(), size_t{1});
        const ModalCatcher::Seen& notice = catcher.seen.front();
        QCOMPARE(notice.text, QStringLiteral("У вас нет столько денег, измените ставку!"));
        QCOMPARE(notice.title, Application->Title());
        QCOMPARE(notice.icon, QMessageBox::NoIcon);
        QCOMPARE(notice.buttonCount, 1);
        QVERIFY(notice.pressedDefaultWithEscape);
        QCOMPARE(ui->Label3->Caption(), QStringLiteral("400"));
        QCOMPARE(ui->Label4->Caption(), message);
    }

    // A screen reader hears each roll, the same roll again too, with both dice, the message area and
    // the balance, from a notification that no one sees; a refused roll tells nothing of its own.
    void EachRollIsAnnounced() {
        QTest::mouseClick(ui->BitBtn2, Qt::LeftButton);
        TypeInto(ui->SpinEdit1, 2);
        TypeInto(ui->SpinEdit2, 1);
        // Created after the new game and the typing, so the list starts with the first roll.
        ShownNotifications told(form.get());
        RollWithDice(3, 3);
        RollWithDice(3, 3);
        TypeInto(ui->SpinEdit2, 600);
        RollWithDice(6, 5);  // loses 600; the field keeps 600 above the balance of 400
        {
            // The block ends the catcher's life right after the refused roll. That roll must add
            // no entry to the list, which is why five clicks give only four texts.
            ModalCatcher catcher(true);
            QTest::mouseClick(ui->BitBtn1, Qt::LeftButton);
            QCOMPARE(catcher.seen.size(), size_t{1});
        }
        TypeInto(ui->SpinEdit2, 400);
        RollWithDice(1, 6);
        // Number 2 with 3 + 3 = 6 is the same low side: a bet of 1 pays 1, the balance stays 1000,
        // and the second roll gives exactly the same text.
        const QString sameSide =
            QStringLiteral("Левый кубик: 3, Правый кубик: 3\nВыпало число 6, Ваш выигрыш составил $1\n") + kPrompt +
            QStringLiteral("\nБаланс: 1000");
        const QStringList expected = {
            sameSide,
            sameSide,
            QStringLiteral("Левый кубик: 6, Правый кубик: 5\nВыпало число 11, Ваш выигрыш составил $0\n") + kPrompt +
                QStringLiteral("\nБаланс: 400"),
            QStringLiteral("Левый кубик: 1, Правый кубик: 6\nВыпало число 7, Ваш выигрыш составил $0\n"
                           "Вы проигрались в пух и прах, игра закончена.\nБаланс: 0"),
        };
        QCOMPARE(told.names, expected);
        for (QWidget* control : ui->ClientArea->findChildren<QWidget*>()) {
            if (QAccessible::queryAccessibleInterface(control)->role() != QAccessible::Notification) continue;
            // An empty rectangle keeps the notification out of sight, and without a focus policy
            // neither Tab nor a click can land on it.
            QVERIFY(control->geometry().isEmpty());
            QCOMPARE(control->focusPolicy(), Qt::NoFocus);
        }
    }

    void SpinningTheBetStopsAtTheBalance() {
        QTest::mouseClick(ui->BitBtn2, Qt::LeftButton);
        TypeInto(ui->SpinEdit1, 12);
        TypeInto(ui->SpinEdit2, 900);
        RollWithDice(1, 2);  // 100 left
        TypeInto(ui->SpinEdit2, 95);
        // The key presses are meant for the editing part inside the field, where it has one.
        QWidget* edit = ui->SpinEdit2->focusWidget() ? ui->SpinEdit2->focusWidget() : ui->SpinEdit2;
        // Ten steps of one from 95 would reach 105; the bound set after the loss stops them at
        // 100.
        for (int i = 0; i < 10; ++i) QTest::keyClick(edit, Qt::Key_Up);
        QCOMPARE(ui->SpinEdit2->Value(), 100);
    }

    void ResizingMovesOnlyTheAlignedLabels() {
        const QRect image = ui->Image1->geometry();
        const QRect button = ui->BitBtn2->geometry();
        form->resize(form->width() + 100, form->height() + 60);
        QTRY_COMPARE(ui->Label3->width(), 475);
        QCOMPARE(ui->Label3->geometry(), QRect(0, 0, 475, 24));
        // The message area keeps its height of 54 and follows the bottom edge: 222 + 60 - 54 =
        // 228. Only its width grows, from 375 to 475.
        QCOMPARE(ui->Label4->geometry(), QRect(0, 222 + 60 - 54, 475, 54));
        QCOMPARE(ui->Image1->geometry(), image);
        QCOMPARE(ui->BitBtn2->geometry(), button);
    }

    // Ctrl+N and Ctrl+Q run "Игра" and "Выход" without a shortcut shown on any menu item.
    void StandardKeysLeaveTheCaptionsAlone() {
        // Qt runs window shortcuts only in the active window, so being visible is not enough here.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        for (QAction* action : form->findChildren<QAction*>()) QVERIFY(action->shortcut().isEmpty());
        QTest::keyClick(form.get(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(ui->Label3->Caption(), QStringLiteral("$1000"));
        QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form->isVisible());
    }

    // After the buttons Tab reaches the balance and the message, then comes round to the fields.
    void TabReachesTheBalanceAndTheMessage() {
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // A new game enables the fields first; a disabled one can neither take the focus nor be a
        // stop for Tab.
        QTest::mouseClick(ui->BitBtn2, Qt::LeftButton);
        ui->SpinEdit1->setFocus(Qt::TabFocusReason);
        // The chain ends where it began, which proves that the order is closed and has no further
        // stop.
        const QWidget* chain[] = {ui->SpinEdit2, ui->BitBtn1, ui->BitBtn2, ui->Label3, ui->Label4, ui->SpinEdit1};
        for (const QWidget* next : chain) {
            // The key goes to whichever widget has the focus now, so each step starts from the one
            // reached before.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void ExitClosesTheWindow() {
        MenuAction(form.get(), "N2")->trigger();
        // Closing only hides the form. It has to stay alive, because the test still owns it and
        // destroys it in cleanup.
        QVERIFY(!form->isVisible());
    }
};

int main(int argc, char** argv) {
    // Has to come before the application object, since Qt chooses its platform plugin when that is
    // constructed. The application in turn must exist before any widget is made.
    UseTestPlatform();
    TApplication application(argc, argv);
    MainWindowTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "MainWindowTests.moc"
