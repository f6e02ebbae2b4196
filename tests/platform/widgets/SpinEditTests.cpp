/*
 * Drives a spin edit field through typed keys, step buttons, focus changes, paste, input methods
 * and the accessibility interface, and checks the text it shows and the value it reads. Most tests
 * build a small window around the field, act on it and compare the edit box's text, while those
 * that need no focus use a bare field. Text is usually planted straight into the edit box, past
 * the key filter, so a test can start from text that no key could type. One rule runs through the
 * cases: typed text may stay out of range while the field has the focus, and is pulled into the
 * bounds when the focus moves to another control. Table-driven tests take their rows from a
 * function with the same name and the ending _data.
 */
#include "platform/widgets/SpinEdit.h"

#include "platform/accessibility/PlatformAccessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTestEventList>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <functional>

// A window with the field and one other control that can take the focus, as on the game table.
struct Table {
    // The window is a direct member and the parent of both controls, so it deletes them when the
    // struct goes. Nothing else may delete them.
    QWidget window;
    TSpinEdit* spin = new TSpinEdit(&window);
    QPushButton* other = new QPushButton(QStringLiteral("Бросить кости"), &window);
    // These pointers are looked up inside the field, so spin must stay declared before them:
    // members are initialised in order of declaration. The buttons and the timer are found by
    // object name, and a changed name gives a null pointer here, which initTestCase checks for.
    QLineEdit* edit = spin->findChild<QLineEdit*>();
    QToolButton* up = spin->findChild<QToolButton*>(QStringLiteral("UpButton"));
    QToolButton* down = spin->findChild<QToolButton*>(QStringLiteral("DownButton"));
    QTimer* repeat = spin->findChild<QTimer*>(QStringLiteral("RepeatTimer"));

    // The text goes in after the bounds and is not clamped, so a test may start with 50 in a field
    // bounded 2..12. The focus is asked for last, but it takes effect only once the window is
    // active; tests that check focus therefore wait for activation first.
    Table(int minValue, int maxValue, const QString& text) {
        spin->setGeometry(272, 72, 73, 22);
        other->setGeometry(16, 120, 137, 41);
        spin->setMinValue(minValue);
        spin->setMaxValue(maxValue);
        edit->setText(text);
        window.show();
        window.activateWindow();
        spin->setFocus(Qt::OtherFocusReason);
    }
};

// Qt Test runs the private slots in order of declaration, with initTestCase first, and pairs each
// test with its _data slot by name. Renaming one of a pair without the other leaves the test
// without its rows.
class SpinEditTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void valueReadsText_data();
    void valueReadsText();
    void setValueClamps_data();
    void setValueClamps();
    void propertiesFromLayout();
    void keyFilter_data();
    void keyFilter();
    void arrowKeysStep_data();
    void arrowKeysStep();
    void buttonsStep_data();
    void buttonsStep();
    void holdingButtonRepeats();
    void repeatStopsWhenDisabled();
    void focusOutPullsIntoRange_data();
    void focusOutPullsIntoRange();
    void otherInputPassesTheKeyFilter_data();
    void otherInputPassesTheKeyFilter();
    void readAsSpinButton();
    void readWithoutTheEditBoxsText();
    void setAndSteppedByScreenReader_data();
    void setAndSteppedByScreenReader();
    void clickElsewherePullsBeforeHandler_data();
    void clickElsewherePullsBeforeHandler();
    void tabSkipsButtons();
    void boundsDoNotRewriteText();
    void disabledTakesNoInput();
    void buttonsInsideRightEdge();

private:
    // Kept out of the slots so that Qt Test does not run it as a test. The arrow keys and the
    // buttons share these rows, which holds both to the same stepping rules.
    static void stepCases();
};

// Installs the accessibility support before any test asks for an interface, then checks once that
// the parts looked up by name exist. A failure here stops the run, so later tests can use the
// pointers without checking them.
void SpinEditTest::initTestCase() {
    InstallPlatformAccessibility();
    Table table(0, 0, QString());
    QVERIFY(table.edit && table.up && table.down && table.repeat);
    QVERIFY(QTest::qWaitForWindowActive(&table.window));
}

// Text that is a whole number within 32 bits reads as that number, even outside 2..12. Anything
// else reads as the lower bound, which is why so many rows expect 2.
void SpinEditTest::valueReadsText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "12" << 12;
    QTest::newRow("minus") << "-3" << -3;
    QTest::newRow("plus") << "+7" << 7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("out of range is read as typed") << "50" << 50;
    QTest::newRow("largest") << "2147483647" << INT_MAX;
    QTest::newRow("smallest") << "-2147483648" << INT_MIN;
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("lone minus") << "-" << 2;
    QTest::newRow("lone plus") << "+" << 2;
    QTest::newRow("two signs") << "+-5" << 2;
    QTest::newRow("too large") << "99999999999" << 2;
    // One more than INT_MAX does not wrap round to a negative number; it counts as unreadable and
    // gives the lower bound.
    QTest::newRow("one past largest") << "2147483648" << 2;
    QTest::newRow("fraction") << "1.5" << 2;
    QTest::newRow("leading blank") << " 5" << 2;
    QTest::newRow("trailing blank") << "5 " << 2;
    QTest::newRow("letters") << "abc" << 2;
    // An Arabic-Indic three is a digit to Unicode, yet it must not read as 3.
    QTest::newRow("digits of another script") << QStringLiteral("\u0663") << 2;
}

void SpinEditTest::valueReadsText() {
    QFETCH(QString, text);
    QFETCH(int, value);
    TSpinEdit spin;
    spin.setMinValue(2);
    spin.setMaxValue(12);
    // Setting the text directly avoids the key filter, which would never let "abc" in. The field
    // is not shown, so reading a value needs neither a window nor the focus.
    spin.findChild<QLineEdit*>()->setText(text);
    QCOMPARE(spin.Value(), value);
}

void SpinEditTest::setValueClamps_data() {
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("text");
    QTest::newRow("inside") << 2 << 12 << 5 << "5";
    QTest::newRow("above") << 2 << 12 << 20 << "12";
    QTest::newRow("below") << 2 << 12 << -1 << "2";
    // Equal bounds switch the limits off, whatever their value: -7 passes at 0..0 and 100 passes
    // at 5..5.
    QTest::newRow("no bounds at 0..0") << 0 << 0 << -7 << "-7";
    QTest::newRow("no bounds when equal") << 5 << 5 << 100 << "100";
    // The two crossed rows fix the order of the checks: a value below the lower bound becomes the
    // lower bound, and only otherwise is it compared with the upper. With 1..0, 5 is not below 1
    // but is above 0, so it gives 0, while 0 is below 1 and gives 1. Capping first and raising
    // afterwards would turn 5 into 1.
    QTest::newRow("crossed, above both") << 1 << 0 << 5 << "0";
    QTest::newRow("crossed, below the lower") << 1 << 0 << 0 << "1";
}

void SpinEditTest::setValueClamps() {
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, written);
    QFETCH(QString, text);
    TSpinEdit spin;
    spin.setMinValue(minValue);
    spin.setMaxValue(maxValue);
    spin.setValue(written);
    QCOMPARE(spin.findChild<QLineEdit*>()->text(), text);
}

// A layout sets the properties by name, bounds first.
void SpinEditTest::propertiesFromLayout() {
    TSpinEdit spin;
    // setProperty returns true only for a property the class declares; for an unknown name it
    // makes a dynamic one and returns false. The checks therefore prove that the names exist.
    // Value comes last because it is clamped on writing: 1001 becomes 1000 only if the bounds are
    // already there.
    QVERIFY(spin.setProperty("MinValue", 1));
    QVERIFY(spin.setProperty("MaxValue", 1000));
    QVERIFY(spin.setProperty("Value", 1001));
    QCOMPARE(spin.property("Value").toInt(), 1000);
    QCOMPARE(spin.MinValue(), 1);
    QCOMPARE(spin.MaxValue(), 1000);
}

// Each row starts from the text "1" with the cursor behind it, so an accepted 7 gives "17" and a
// refused key leaves "1". The last column counts refusals, since a key that changes nothing is not
// always a refused one: Escape leaves "1" with no refusal.
void SpinEditTest::keyFilter_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QTestEventList>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refusals");
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Turns pairs of key and modifiers into an event list that can be stored in a row and played
    // back later.
    auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> clicks) {
        QTestEventList list;
        for (const auto& [key, modifiers] : clicks) list.addKeyClick(key, modifiers);
        return list;
    };
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("digit") << english << keys({{Qt::Key_7, none}}) << "17" << 0;
    QTest::newRow("keypad digit") << english << keys({{Qt::Key_3, Qt::KeypadModifier}}) << "13" << 0;
    // The filter judges single characters, not the number they form, so a sign behind a digit is
    // let in. "1+" is sorted out when the text is read.
    QTest::newRow("plus") << english << keys({{Qt::Key_Plus, none}}) << "1+" << 0;
    QTest::newRow("minus") << english << keys({{Qt::Key_Minus, none}}) << "1-" << 0;
    // The decimal separator allowed is the one of the field's locale: the point in English, the
    // comma in German, and the other one is refused in each.
    QTest::newRow("point in English") << english << keys({{Qt::Key_Period, none}}) << "1." << 0;
    QTest::newRow("comma in English") << english << keys({{Qt::Key_Comma, none}}) << "1" << 1;
    QTest::newRow("comma in German") << german << keys({{Qt::Key_Comma, none}}) << "1," << 0;
    QTest::newRow("point in German") << german << keys({{Qt::Key_Period, none}}) << "1" << 1;
    QTest::newRow("letter") << english << keys({{Qt::Key_A, none}}) << "1" << 1;
    QTest::newRow("capital letter") << english << keys({{Qt::Key_A, Qt::ShiftModifier}}) << "1" << 1;
    QTest::newRow("Alt with a letter") << english << keys({{Qt::Key_A, Qt::AltModifier}}) << "1" << 1;
    QTest::newRow("blank") << english << keys({{Qt::Key_Space, none}}) << "1" << 1;
    QTest::newRow("Enter") << english << keys({{Qt::Key_Return, none}}) << "1" << 1;
    QTest::newRow("keypad Enter") << english << keys({{Qt::Key_Enter, Qt::KeypadModifier}}) << "1" << 1;
    QTest::newRow("Backspace") << english << keys({{Qt::Key_Backspace, none}}) << "" << 0;
    QTest::newRow("Home, Delete") << english << keys({{Qt::Key_Home, none}, {Qt::Key_Delete, none}}) << "" << 0;
    QTest::newRow("Left, digit") << english << keys({{Qt::Key_Left, none}, {Qt::Key_9, none}}) << "91" << 0;
    QTest::newRow("Escape") << english << keys({{Qt::Key_Escape, none}}) << "1" << 0;
    // The letter A is refused alone but must pass with Ctrl, or selecting all would not work. The
    // 5 then replaces the selected "1".
    QTest::newRow("select all, digit") << english << keys({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_5, none}}) << "5"
                                       << 0;
    // X and Return are each refused without disturbing the text or the cursor, so 2 and 3 still
    // land behind the 1 and give "123" with two refusals.
    QTest::newRow("refused key keeps the rest")
        << english << keys({{Qt::Key_2, none}, {Qt::Key_X, none}, {Qt::Key_Return, none}, {Qt::Key_3, none}}) << "123"
        << 2;
}

void SpinEditTest::keyFilter() {
    QFETCH(QLocale, locale);
    QFETCH(QTestEventList, keys);
    QFETCH(QString, text);
    QFETCH(int, refusals);
    Table table(0, 0, QStringLiteral("1"));
    // The locale is set on the field, not on its edit box, and the filter has to follow it from
    // there. The bounds 0..0 above mean no limits, so only the filter decides.
    table.spin->setLocale(locale);
    QSignalSpy refused(table.spin, &TSpinEdit::InputRefused);
    keys.simulate(table.spin);  // the field holds the focus and hands keys on to its edit box
    QCOMPARE(table.edit->text(), text);
    QCOMPARE(refused.count(), refusals);
}

void SpinEditTest::stepCases() {
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upward");
    QTest::addColumn<QString>("stepped");
    QTest::newRow("up inside") << 2 << 12 << "5" << true << "6";
    QTest::newRow("down inside") << 2 << 12 << "5" << false << "4";
    QTest::newRow("up at the upper bound") << 2 << 12 << "12" << true << "12";
    QTest::newRow("down at the lower bound") << 2 << 12 << "2" << false << "2";
    // The step is taken first and the result clamped: 50 down gives 49, which becomes 12. In the
    // next row -9 up gives -8, which becomes 2.
    QTest::newRow("down from above the bounds") << 2 << 12 << "50" << false << "12";
    QTest::newRow("up from below the bounds") << 2 << 12 << "-9" << true << "2";
    // Empty text reads as the lower bound 2 and the step is added to that, giving 3 and not 2.
    QTest::newRow("up from unreadable text") << 2 << 12 << "" << true << "3";
    QTest::newRow("bet up at the balance") << 1 << 1000 << "1000" << true << "1000";
    QTest::newRow("equal bounds are no bounds") << 5 << 5 << "100" << true << "101";
    QTest::newRow("no bounds, below zero") << 0 << 0 << "-5" << false << "-6";
    // With no bounds to stop it, a step at either end of the 32-bit range must leave the number as
    // it is; plain int arithmetic would overflow.
    QTest::newRow("no wrap past the largest") << 0 << 0 << "2147483647" << true << "2147483647";
    QTest::newRow("no wrap past the smallest") << 0 << 0 << "-2147483648" << false << "-2147483648";
}

void SpinEditTest::arrowKeysStep_data() { stepCases(); }

void SpinEditTest::arrowKeysStep() {
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(bool, upward);
    QFETCH(QString, stepped);
    Table table(minValue, maxValue, text);
    QTest::keyClick(table.edit, upward ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(table.edit->text(), stepped);
}

void SpinEditTest::buttonsStep_data() { stepCases(); }

// One click is one step: on the press, none more on the release.
void SpinEditTest::buttonsStep() {
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(bool, upward);
    QFETCH(QString, stepped);
    Table table(minValue, maxValue, text);
    QToolButton* button = upward ? table.up : table.down;
    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(table.edit->text(), stepped);
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(table.edit->text(), stepped);
}

// The repeat timer is driven by hand: its intervals say when it would fire.
void SpinEditTest::holdingButtonRepeats() {
    // The press itself steps 10 to 11 and starts the timer with a longer first wait of 400 ms.
    // Each tick adds one and sets the wait to 100 ms, so three ticks end at 14.
    Table table(1, 1000, QStringLiteral("10"));
    QTest::mousePress(table.up, Qt::LeftButton);
    QCOMPARE(table.spin->Value(), 11);
    QVERIFY(table.repeat->isActive());
    QCOMPARE(table.repeat->interval(), 400);
    const int expectedAfterTicks[] = {12, 13, 14};
    for (int expected : expectedAfterTicks) {
        // Emits the timer's signal through the meta-object, so the test does not have to wait for
        // real time to pass.
        QVERIFY(QMetaObject::invokeMethod(table.repeat, "timeout"));
        QCOMPARE(table.spin->Value(), expected);
        QVERIFY(table.repeat->isActive());
        QCOMPARE(table.repeat->interval(), 100);
    }
    QTest::mouseRelease(table.up, Qt::LeftButton);
    QVERIFY(!table.repeat->isActive());
    QCOMPARE(table.spin->Value(), 14);

    // A new press must begin with the long wait again, not with the 100 ms left from the last
    // hold. The press takes 14 to 13 and the single tick to 12.
    QTest::mousePress(table.down, Qt::LeftButton);
    QCOMPARE(table.repeat->interval(), 400);
    QVERIFY(QMetaObject::invokeMethod(table.repeat, "timeout"));
    QCOMPARE(table.spin->Value(), 12);
    QTest::mouseRelease(table.down, Qt::LeftButton);
}

void SpinEditTest::repeatStopsWhenDisabled() {
    Table table(1, 1000, QStringLiteral("10"));
    QTest::mousePress(table.up, Qt::LeftButton);
    QVERIFY(table.repeat->isActive());
    // The button is still held down here. A disabled widget gets no mouse events, so the release
    // cannot be relied on to stop the timer; disabling has to do it, or the value would go on
    // changing.
    table.spin->setEnabled(false);
    QVERIFY(!table.repeat->isActive());
}

// The reason for losing the focus decides whether the text is touched. Moving to another control
// by mouse or Tab pulls it into range, while switching windows or opening a menu leaves it, since
// the user will come back to the same field.
void SpinEditTest::focusOutPullsIntoRange_data() {
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::FocusReason>("reason");
    QTest::addColumn<QString>("left");
    QTest::newRow("above, by mouse") << 2 << 12 << "50" << Qt::MouseFocusReason << "12";
    QTest::newRow("below, by Tab") << 2 << 12 << "-4" << Qt::TabFocusReason << "2";
    QTest::newRow("bet above the balance") << 1 << 1000 << "5000" << Qt::MouseFocusReason << "1000";
    // A value already in range keeps its exact spelling: "+7" is not rewritten as "7", nor "007".
    QTest::newRow("inside keeps its text") << 2 << 12 << "+7" << Qt::MouseFocusReason << "+7";
    QTest::newRow("leading zeros keep their text") << 2 << 12 << "007" << Qt::TabFocusReason << "007";
    // Whatever the field shows afterwards is what it reads as.
    QTest::newRow("too large for 32 bits") << 1 << 1000 << "99999999999" << Qt::TabFocusReason << "1000";
    QTest::newRow("too large below zero") << 1 << 1000 << "-99999999999" << Qt::TabFocusReason << "1";
    // Without bounds the limits of a 32-bit int still hold, so the text becomes the largest value
    // the field can read back.
    QTest::newRow("too large without bounds") << 0 << 0 << "99999999999" << Qt::TabFocusReason << "2147483647";
    // Digits too many even for 64 bits still count as a large number and go to the upper bound 12,
    // not to the lower bound as unreadable text does.
    QTest::newRow("longer than 64 bits") << 2 << 12 << "123456789012345678901234" << Qt::TabFocusReason << "12";
    QTest::newRow("empty") << 2 << 12 << "" << Qt::MouseFocusReason << "2";
    QTest::newRow("lone sign") << 1 << 1000 << "-" << Qt::MouseFocusReason << "1";
    QTest::newRow("fraction") << 1 << 1000 << "1.5" << Qt::TabFocusReason << "1";
    QTest::newRow("letters") << 2 << 12 << "abc" << Qt::MouseFocusReason << "2";
    // The blank makes the text unreadable, so it falls to the lower bound 1 although 500 would be
    // within range. The same goes for "1 000".
    QTest::newRow("blank before digits") << 1 << 1000 << " 500" << Qt::TabFocusReason << "1";
    QTest::newRow("thousands blank") << 1 << 1000 << "1 000" << Qt::TabFocusReason << "1";
    QTest::newRow("equal bounds are no bounds") << 5 << 5 << "100" << Qt::TabFocusReason << "100";
    QTest::newRow("another window") << 2 << 12 << "50" << Qt::ActiveWindowFocusReason << "50";
    QTest::newRow("a menu opens") << 2 << 12 << "50" << Qt::PopupFocusReason << "50";
}

void SpinEditTest::focusOutPullsIntoRange() {
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(QString, text);
    QFETCH(Qt::FocusReason, reason);
    QFETCH(QString, left);
    Table table(minValue, maxValue, text);
    QVERIFY(QTest::qWaitForWindowActive(&table.window));
    QVERIFY(table.spin->hasFocus());
    // Qt hands the reason given here on to the focus-out event of the field that loses the focus,
    // which is how each row's reason reaches it.
    table.other->setFocus(reason);
    QVERIFY(table.other->hasFocus());
    QCOMPARE(table.edit->text(), left);
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        QCOMPARE(table.spin->Value(), left.toInt());  // the roll reads what the field shows
}

// Text that comes in by other roads than typed keys passes the same filter, with the same beep.
void SpinEditTest::otherInputPassesTheKeyFilter_data() {
    // An offered text is taken whole or refused whole. "12abc" does not leave "12" behind but
    // keeps the old "1", and counts as one refusal however many characters are wrong.
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("refusals");
    QTest::newRow("digits") << "500"
                            << "500" << 0;
    QTest::newRow("signed") << "-25"
                            << "-25" << 0;
    QTest::newRow("blank before digits") << " 500"
                                         << "1" << 1;
    QTest::newRow("thousands blank") << "1 000"
                                     << "1" << 1;
    QTest::newRow("line break") << "500\n"
                                << "1" << 1;
    QTest::newRow("letters") << "12abc"
                             << "1" << 1;
    // The filter looks at the characters, not at the size of the number. Such text is bounded when
    // the focus leaves.
    QTest::newRow("long digits pass, to be bounded later") << "99999999999"
                                                           << "99999999999" << 0;
}

void SpinEditTest::otherInputPassesTheKeyFilter() {
    QFETCH(QString, offered);
    QFETCH(QString, text);
    QFETCH(int, refusals);
    using Road = std::function<void(Table&)>;
    // Each entry brings the same offered text in by another road, and all must end with the same
    // text and the same number of refusals.
    const std::pair<const char*, Road> roads[] = {
        {"paste",
         [&](Table& table) {
             QGuiApplication::clipboard()->setText(offered);
             QTest::keyClick(table.spin, Qt::Key_V, Qt::ControlModifier);
         }},
        {"paste from the menu", [&](Table& table) { table.edit->paste(); }},
        {"input method",
         [&](Table& table) {
             QInputMethodEvent commit;
             // An input method delivers finished text as a commit string with no key events, so a
             // filter on key presses alone would miss it.
             commit.setCommitString(offered);
             QCoreApplication::sendEvent(table.spin, &commit);
         }},
        {"screen reader",
         [&](Table& table) {
             QAccessibleInterface* field = QAccessible::queryAccessibleInterface(table.spin);
             // Replaces the range 0 to 1, which is the whole of the starting text "1".
             field->editableTextInterface()->replaceText(0, 1, offered);
         }},
    };
    for (const auto& [road, offer] : roads) {
        // A fresh window for each road keeps one road's text and refusals out of the next. The "1"
        // is selected below, so accepted text replaces it instead of being added to it.
        Table table(1, 1000, QStringLiteral("1"));
        QVERIFY(QTest::qWaitForWindowActive(&table.window));
        // Paste from the menu does not fill the clipboard itself and relies on this line.
        QGuiApplication::clipboard()->setText(offered);
        table.edit->selectAll();
        QSignalSpy refused(table.spin, &TSpinEdit::InputRefused);
        offer(table);
        // The macro with a message is used so that a failure names the road, which the data row
        // alone does not tell.
        QVERIFY2(table.edit->text() == text, road);
        QVERIFY2(refused.count() == refusals, road);
    }
}

void SpinEditTest::clickElsewherePullsBeforeHandler_data() {
    QTest::addColumn<bool>("onSecondField");
    QTest::newRow("roll button") << false;
    QTest::newRow("button of the other field") << true;
}

// The game's handler reads the field when the button is clicked: by then the press has moved the
// focus and the typed value is back in range.
void SpinEditTest::clickElsewherePullsBeforeHandler() {
    QFETCH(bool, onSecondField);
    Table table(2, 12, QStringLiteral("1"));
    auto* second = new TSpinEdit(&table.window);
    second->setGeometry(272, 32, 73, 22);
    // A child added after its window was shown stays hidden until it is shown itself, and a hidden
    // field could not be clicked or take the focus.
    second->show();
    QVERIFY(QTest::qWaitForWindowActive(&table.window));
    QTest::keyClicks(table.spin, QStringLiteral("50"));
    // The typed 50 goes behind the starting 1 and makes 150, which still reads as typed because
    // the focus has not moved.
    QCOMPARE(table.spin->Value(), 150);

    int readByHandler = 0;
    QAbstractButton* target = table.other;
    if (onSecondField) target = second->findChild<QToolButton*>(QStringLiteral("UpButton"));
    // Listens to the press, the earliest moment a handler can run. Reading 12 there proves that
    // the focus moved before the signal was sent; pulling the text into range only on release
    // would give 150.
    connect(target, &QAbstractButton::pressed, this, [&] { readByHandler = table.spin->Value(); });
    QTest::mouseClick(target, Qt::LeftButton);
    QCOMPARE(readByHandler, 12);
    QCOMPARE(table.edit->text(), QStringLiteral("12"));
    // Pressing a step button gives the focus to the field it belongs to, so the first field loses
    // it just as it does to an ordinary button.
    QCOMPARE(second->hasFocus(), onSecondField);
}

void SpinEditTest::tabSkipsButtons() {
    Table table(2, 12, QStringLiteral("50"));
    QVERIFY(QTest::qWaitForWindowActive(&table.window));
    // One Tab must reach the other control directly, so neither the edit box nor the step buttons
    // are stops of their own. Leaving this way also pulls 50 down to 12.
    QTest::keyClick(table.spin, Qt::Key_Tab);
    QVERIFY(table.other->hasFocus());
    QCOMPARE(table.edit->text(), QStringLiteral("12"));
}

// The game lowers the bet's bound to the balance: the bet already typed stays until the focus
// leaves the field.
void SpinEditTest::boundsDoNotRewriteText() {
    Table table(1, 1000, QStringLiteral("900"));
    QVERIFY(QTest::qWaitForWindowActive(&table.window));
    // Neither new bound touches the text or the value read from it, so 900 stands above a maximum
    // of 200. Clamping at once would rewrite a bet while it is being typed.
    table.spin->setMaxValue(200);
    table.spin->setMinValue(100);
    QCOMPARE(table.edit->text(), QStringLiteral("900"));
    QCOMPARE(table.spin->Value(), 900);
    table.other->setFocus(Qt::MouseFocusReason);
    QCOMPARE(table.edit->text(), QStringLiteral("200"));
}

void SpinEditTest::disabledTakesNoInput() {
    Table table(2, 12, QStringLiteral("5"));
    table.spin->setEnabled(false);
    QVERIFY(!table.edit->isEnabled());
    QVERIFY(!table.up->isEnabled());
    QSignalSpy refused(table.spin, &TSpinEdit::InputRefused);
    // The input goes straight to the inner widgets, since each of them must be disabled along with
    // the field. A refused letter must not even count as a refusal here.
    QTest::keyClick(table.edit, Qt::Key_7);
    QTest::keyClick(table.edit, Qt::Key_Up);
    QTest::keyClick(table.edit, Qt::Key_X);
    QTest::mouseClick(table.up, Qt::LeftButton);
    QTest::mouseClick(table.down, Qt::LeftButton);
    QCOMPARE(table.edit->text(), QStringLiteral("5"));
    QCOMPARE(refused.count(), 0);
    QVERIFY(!table.repeat->isActive());
    QVERIFY(!table.edit->hasFocus());
}

// One spin button with its name, value and bounds; the edit box and the step buttons are its
// own business, and focus in the field is focus on the spin button.
void SpinEditTest::readAsSpinButton() {
    Table table(1, 1000, QStringLiteral("25"));
    QVERIFY(QTest::qWaitForWindowActive(&table.window));
    table.spin->setAccessibleName(QStringLiteral("Ставка"));
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(table.spin);
    QVERIFY(field);
    QCOMPARE(field->role(), QAccessible::SpinBox);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Ставка"));
    QCOMPARE(field->text(QAccessible::Value), QStringLiteral("25"));
    // No children are reported, so a screen reader does not meet the edit box and the buttons as
    // separate controls.
    QCOMPARE(field->childCount(), 0);
    QVERIFY(field->state().focused && field->state().editable);
    QAccessibleValueInterface* value = field->valueInterface();
    QVERIFY(value);
    QCOMPARE(value->currentValue().toInt(), 25);
    QCOMPARE(value->minimumValue().toInt(), 1);
    QCOMPARE(value->maximumValue().toInt(), 1000);
    QCOMPARE(value->minimumStepSize().toInt(), 1);
    QCOMPARE(field->textInterface()->text(0, 2), QStringLiteral("25"));

    table.spin->setMaxValue(300);  // the bet's bound follows the balance
    // The interface fetched earlier must read the bounds afresh on each call, not keep a copy from
    // when it was made.
    QCOMPARE(value->maximumValue().toInt(), 300);
    table.edit->setText(QStringLiteral("abc"));
    QCOMPARE(value->currentValue().toInt(), 1);  // what a roll would read

    table.spin->setEnabled(false);
    QVERIFY(field->state().disabled && !field->state().editable);
    // A disabled field no longer offers the step action at all, so a screen reader does not
    // present something that would do nothing.
    QVERIFY(!field->actionInterface()->actionNames().contains(QAccessibleActionInterface::increaseAction()));
}

namespace {

// Hands out, while it lives, interfaces for edit boxes that have no text interface.
struct PlainEditBoxes {
    // Qt asks a factory with a class name as the key. Returning null for every other class lets
    // the remaining factories answer, so only edit boxes are affected. The cast relies on the key
    // check before it.
    static QAccessibleInterface* Make(const QString& key, QObject* object) {
        if (key != QLatin1String("QLineEdit")) return nullptr;
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    }
    // Installing and removing are tied to the object's life, so a check that fails and returns
    // early cannot leave the factory in place for later tests.
    PlainEditBoxes() { QAccessible::installFactory(Make); }
    ~PlainEditBoxes() { QAccessible::removeFactory(Make); }
};

}  // namespace

// Without the edit box's text interface the field reads as empty text and ignores changes of the
// selection; its value and steps still work.
void SpinEditTest::readWithoutTheEditBoxsText() {
    // Must come before the window, because Qt keeps the interface it first makes for an object.
    // Being declared first, it is also destroyed last.
    PlainEditBoxes plain;
    Table table(2, 12, QStringLiteral("5"));
    table.edit->selectAll();
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(table.spin);
    QVERIFY(field);
    QAccessibleTextInterface* text = field->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 0);
    QCOMPARE(text->text(0, 1), QString());
    QCOMPARE(text->cursorPosition(), 0);
    QCOMPARE(text->selectionCount(), 0);
    QCOMPARE(text->characterRect(0), QRect());
    QCOMPARE(text->offsetAtPoint(QPoint(1, 1)), -1);
    // The starting values of -1 show that the calls below really write their results: an empty
    // selection at 0, then an empty range at the offset asked for.
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(0, 0));
    QCOMPARE(text->attributes(1, &start, &end), QString());
    QCOMPARE(std::pair(start, end), std::pair(1, 1));
    // These calls have nothing to act on and must neither crash nor change anything. The "5"
    // selected at the start is still selected afterwards, which shows they did not reach the edit
    // box.
    text->removeSelection(0);
    text->setCursorPosition(0);
    text->addSelection(0, 0);
    text->setSelection(0, 0, 0);
    text->scrollToSubstring(0, 1);
    QCOMPARE(table.edit->selectedText(), QStringLiteral("5"));
    // Value and step do not pass through the text interface: 8 is set, and one step makes it 9.
    field->valueInterface()->setCurrentValue(8);
    field->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    QCOMPARE(table.edit->text(), QStringLiteral("9"));
}

// An empty action means that the value in "written" is set; otherwise the action is done and
// "written" is ignored. The last column is the value signalled, with -1 for no signal, which
// cannot be mistaken for a result within 2..12.
void SpinEditTest::setAndSteppedByScreenReader_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("written");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("announced");
    QTest::newRow("set inside") << true << QString() << 8 << "8" << 8;
    // The signal carries the value after clamping, 12, and not the 50 that was asked for.
    QTest::newRow("set above, clamped") << true << QString() << 50 << "12" << 12;
    QTest::newRow("set below, clamped") << true << QString() << -3 << "2" << 2;
    QTest::newRow("step up") << true << QAccessibleActionInterface::increaseAction() << 0 << "6" << 6;
    QTest::newRow("step down") << true << QAccessibleActionInterface::decreaseAction() << 0 << "4" << 4;
    QTest::newRow("disabled takes no value") << false << QString() << 8 << "5" << -1;
    QTest::newRow("disabled takes no step") << false << QAccessibleActionInterface::increaseAction() << 0 << "5" << -1;
}

void SpinEditTest::setAndSteppedByScreenReader() {
    QFETCH(bool, enabled);
    QFETCH(QString, action);
    QFETCH(int, written);
    QFETCH(QString, text);
    QFETCH(int, announced);
    Table table(2, 12, QStringLiteral("5"));
    // Disabled before the spy starts, so the spy sees only what the screen reader's request
    // causes.
    table.spin->setEnabled(enabled);
    QSignalSpy changed(table.spin, &TSpinEdit::ValueChanged);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(table.spin);
    if (action.isEmpty()) field->valueInterface()->setCurrentValue(written);
    else field->actionInterface()->doAction(action);
    QCOMPARE(table.edit->text(), text);
    QCOMPARE(changed.isEmpty() ? -1 : changed.last().at(0).toInt(), announced);
}

void SpinEditTest::buttonsInsideRightEdge() {
    Table table(2, 12, QStringLiteral("2"));
    QFont font = table.window.font();
    font.setPixelSize(11);
    // The font is set on the window and must reach the edit box by inheritance, without changing
    // the size the field was given.
    table.window.setFont(font);
    QCOMPARE(table.spin->size(), QSize(73, 22));
    QCOMPARE(table.edit->geometry(), QRect(0, 0, 73, 22));
    QCOMPARE(table.edit->font().pixelSize(), 11);
    const QRect up = table.up->geometry();
    const QRect down = table.down->geometry();
    QCOMPARE(up.width(), TSpinEdit::kButtonWidth);
    QCOMPARE(down.width(), TSpinEdit::kButtonWidth);
    QCOMPARE(up.left(), down.left());
    // The right edge of a QRect is its last pixel, left + width - 1. In a field 73 wide the
    // buttons must therefore end at pixel 70, 71 or 72.
    QVERIFY(up.right() < 73 && up.right() >= 73 - 3);
    // As the bottom is also the last pixel inside, adding 1 gives the next row: the buttons touch
    // with neither a gap nor an overlap.
    QCOMPARE(up.bottom() + 1, down.top());
    QVERIFY(up.top() >= 0 && down.bottom() < 22);
    QVERIFY(up.height() >= 8 && down.height() >= 8);
}

// Makes the application object and runs the slots of the class. The generated file is included
// below because a class with Q_OBJECT defined in a source file needs its meta-object code in the
// same file.
QTEST_MAIN(SpinEditTest)
#include "SpinEditTests.moc"
