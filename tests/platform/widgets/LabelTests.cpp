#include "platform/widgets/Label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

class LabelTest : public QObject {
    Q_OBJECT

private slots:
    void captionRoundTrip_data();
    void captionRoundTrip();
    void captionGrowsByAppending();
    void carriageReturnBreaksTheLine();
    void markupShownAsText();
    void autoSizeFollowsTextOnceShown();
    void captionSetWhileHiddenFitsOnShow();
    void autoSizeWithWordWrapKeepsWidth();
    void linkDrawnAsPlainLabel();
    void colourFillsBackground();
    void followsParentEdge_data();
    void followsParentEdge();
};

void LabelTest::captionRoundTrip_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("balance") << "$1000"
                             << "$1000";
    QTest::newRow("lone CR") << "\r"
                             << "\n";
    QTest::newRow("CR between lines") << "a\rb"
                                      << "a\nb";
    QTest::newRow("CR LF is one break") << "a\r\nb"
                                        << "a\nb";
    QTest::newRow("LF alone") << "a\nb"
                              << "a\nb";
    QTest::newRow("two CRs") << "a\r\rb"
                             << "a\n\nb";
    QTest::newRow("result and prompt")
        << QStringLiteral("Выпало число 9, Ваш выигрыш составил $100\rЗагадайте число от 2 до 12, и сделайте ставку.")
        << QStringLiteral("Выпало число 9, Ваш выигрыш составил $100\nЗагадайте число от 2 до 12, и сделайте ставку.");
    QTest::newRow("markup") << "<b>x</b>&amp;"
                            << "<b>x</b>&amp;";
}

void LabelTest::captionRoundTrip() {
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    TLabel label;
    label.setCaption(caption);
    QCOMPARE(label.Caption(), caption);
    QCOMPARE(label.text(), shown);
    QCOMPARE(label.property("Caption").toString(), caption);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&label);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), shown);
}

// The game writes the result line, then appends a CR and the next line to what it reads back.
void LabelTest::captionGrowsByAppending() {
    TLabel label;
    label.setCaption(QStringLiteral("Выпало число 2, Ваш выигрыш составил $0"));
    label.setCaption(label.Caption() + QChar(13) + QStringLiteral("Вы проигрались в пух и прах, игра закончена."));
    label.setCaption(label.Caption() + QChar(13));
    QCOMPARE(label.Caption(), QStringLiteral("Выпало число 2, Ваш выигрыш составил $0\r"
                                             "Вы проигрались в пух и прах, игра закончена.\r"));
}

void LabelTest::carriageReturnBreaksTheLine() {
    TLabel oneLine;
    oneLine.setCaption(QStringLiteral("ab"));
    TLabel twoLines;
    twoLines.setCaption(QStringLiteral("a\rb"));
    const int lineHeight = oneLine.fontMetrics().lineSpacing();
    QVERIFY(twoLines.sizeHint().height() >= oneLine.sizeHint().height() + lineHeight - 1);
    QVERIFY(twoLines.sizeHint().width() < oneLine.sizeHint().width());
}

// Markup would shrink to the width of a bold "x"; as plain text every character is drawn.
void LabelTest::markupShownAsText() {
    TLabel label;
    label.setCaption(QStringLiteral("<b>x</b>"));
    QVERIFY(label.sizeHint().width() >= label.fontMetrics().horizontalAdvance(QStringLiteral("<b>x</b>")));
}

void LabelTest::autoSizeFollowsTextOnceShown() {
    QWidget window;
    window.resize(400, 100);
    auto* fixed = new TLabel(&window);
    fixed->setGeometry(192, 32, 54, 20);
    fixed->setCaption(QStringLiteral("Число и ещё много других слов"));
    auto* sized = new TLabel(&window);
    sized->setGeometry(192, 32, 10, 10);
    sized->setAutoSize(true);
    sized->setCaption(QStringLiteral("Ставка $"));
    window.show();
    QCOMPARE(fixed->geometry(), QRect(192, 32, 54, 20));
    QCOMPARE(sized->pos(), QPoint(192, 32));
    QCOMPARE(sized->size(), sized->sizeHint());

    const QSize small = sized->size();
    QFont bigger = sized->font();
    bigger.setPixelSize(32);
    sized->setFont(bigger);
    QVERIFY(sized->width() > small.width() && sized->height() > small.height());
    QCOMPARE(sized->size(), sized->sizeHint());
    sized->setCaption(QStringLiteral("Ставка"));
    QCOMPARE(sized->size(), sized->sizeHint());
    QCOMPARE(sized->pos(), QPoint(192, 32));
}

// A window built hidden sets its labels' fonts and captions one by one: each label keeps its laid-out
// size meanwhile and takes the size of its final text when the window opens, or when its width is
// asked for. A caption set while the window is hidden again fits as it reopens.
void LabelTest::captionSetWhileHiddenFitsOnShow() {
    QWidget window;
    window.resize(400, 100);
    auto* label = new TLabel(&window);
    label->setGeometry(8, 8, 10, 10);
    label->setAutoSize(true);
    for (int pixelSize : {11, 27, 16}) {
        QFont font = label->font();
        font.setBold(true);
        font.setPixelSize(pixelSize);
        label->setFont(font);
        label->setCaption(QStringLiteral("Версия %1").arg(pixelSize));
    }
    auto* direct = new TLabel(&window);  // given its final font and caption at once
    direct->setAutoSize(true);
    direct->setFont(label->font());
    direct->setCaption(QStringLiteral("Версия 16"));
    QCOMPARE(label->size(), QSize(10, 10));
    QCOMPARE(label->text(), QStringLiteral("Версия 16"));
    window.show();
    QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(label->size(), direct->size());
    QCOMPARE(label->pos(), QPoint(8, 8));

    window.hide();
    const int shownWidth = label->width();
    label->setCaption(QStringLiteral("Версия 16 и ещё"));
    window.show();
    QVERIFY(label->width() > shownWidth);
    QCOMPARE(label->size(), label->sizeHint());

    TLabel asked;  // never shown: its width is that of its text once asked for
    asked.setGeometry(0, 96, 10, 10);
    asked.setAutoSize(true);
    asked.setCaption(QStringLiteral("E-mail: info@tarvik-games.example"));
    QCOMPARE(asked.Width(), asked.sizeHint().width());
    QCOMPARE(asked.size(), asked.sizeHint());
    QCOMPARE(asked.pos(), QPoint(0, 96));
}

void LabelTest::autoSizeWithWordWrapKeepsWidth() {
    QWidget window;
    auto* label = new TLabel(&window);
    label->setWordWrap(true);
    label->setGeometry(0, 0, 80, 10);
    label->setAutoSize(true);
    label->setCaption(QStringLiteral("Загадайте число от 2 до 12, и сделайте ставку."));
    window.show();
    QCOMPARE(label->width(), 80);
    const int lineSpacing = label->fontMetrics().lineSpacing();
    QVERIFY(label->height() >= 3 * lineSpacing);
    label->setCaption(QStringLiteral("Загадайте"));
    QCOMPARE(label->width(), 80);
    QVERIFY(label->height() < 2 * lineSpacing);
}

// A link takes the focus but is otherwise a plain label: it is measured and drawn as one, also while
// it has the focus and its caption changes.
void LabelTest::linkDrawnAsPlainLabel() {
    QWidget window;
    window.resize(300, 80);
    QFont font = window.font();
    font.setBold(true);
    font.setUnderline(true);
    font.setPixelSize(15);
    auto* plain = new TLabel(&window);
    auto* link = new TLabel(&window);
    link->setLink(true);
    for (TLabel* label : {plain, link}) {
        label->setFont(font);
        label->setAutoSize(true);
        label->setCaption(QStringLiteral("E-mail: info@tarvik-games.example"));
    }
    link->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Where the window is activated on showing (Windows), the link takes the focus, being the only
    // widget that takes it; the comparison is of the link without it.
    link->clearFocus();
    QCOMPARE(link->size(), plain->size());
    QCOMPARE(link->grab().toImage(), plain->grab().toImage());

    QTest::keyClick(&window, Qt::Key_Tab);  // as a player reaches it
    QVERIFY(link->hasFocus());
    link->setCaption(QStringLiteral("E-mail: info@tarvik-games.example."));
    plain->setCaption(link->Caption());
    QCOMPARE(link->size(), plain->size());
    QCOMPARE(link->size(), link->sizeHint());
}

void LabelTest::colourFillsBackground() {
    TLabel label;
    label.resize(20, 10);
    QVERIFY(!label.autoFillBackground());
    label.setColor(QColor(0, 0, 255));
    QVERIFY(label.autoFillBackground());
    QCOMPARE(label.grab().toImage().pixelColor(5, 5), QColor(0, 0, 255));
}

void LabelTest::followsParentEdge_data() {
    QTest::addColumn<TLabel::TAlign>("align");
    QTest::addColumn<int>("height");
    QTest::addColumn<QRect>("atStart");
    QTest::addColumn<QRect>("afterResize");
    QTest::newRow("top") << TLabel::alTop << 24 << QRect(0, 0, 375, 24) << QRect(0, 0, 500, 24);
    QTest::newRow("bottom") << TLabel::alBottom << 54 << QRect(0, 168, 375, 54) << QRect(0, 246, 500, 54);
    QTest::newRow("none") << TLabel::alNone << 20 << QRect(192, 32, 54, 20) << QRect(192, 32, 54, 20);
}

void LabelTest::followsParentEdge() {
    QFETCH(TLabel::TAlign, align);
    QFETCH(int, height);
    QFETCH(QRect, atStart);
    QFETCH(QRect, afterResize);
    QWidget client;
    client.resize(375, 222);
    client.show();
    auto* label = new TLabel(&client);
    label->setGeometry(192, 32, 54, height);
    label->setAlign(align);
    QCOMPARE(label->geometry(), atStart);
    client.resize(500, 300);
    QCOMPARE(label->geometry(), afterResize);
}

QTEST_MAIN(LabelTest)
#include "LabelTests.moc"
