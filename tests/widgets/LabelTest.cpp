#include "platform/widgets/Label.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <algorithm>

class LabelTest : public QObject {
    Q_OBJECT

private slots:
    void captionRoundTrip_data();
    void captionRoundTrip();
    void captionGrowsByAppending();
    void carriageReturnBreaksTheLine();
    void markupShownAsText();
    void autoSize();
    void autoSizeWithWordWrapKeepsWidth();
    void fitBatchFitsOnceAtItsEnd();
    void fitWhenShownWaitsUntilShown();
    void linkDrawnAsPlainLabel();
    void colourFillsBackground();
    void followsParentEdge_data();
    void followsParentEdge();
};

void LabelTest::captionRoundTrip_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << "" << "";
    QTest::newRow("balance") << "$1000" << "$1000";
    QTest::newRow("lone CR") << "\r" << "\n";
    QTest::newRow("CR between lines") << "a\rb" << "a\nb";
    QTest::newRow("CR LF is one break") << "a\r\nb" << "a\nb";
    QTest::newRow("LF alone") << "a\nb" << "a\nb";
    QTest::newRow("two CRs") << "a\r\rb" << "a\n\nb";
    QTest::newRow("result and prompt")
        << QStringLiteral("Выпало число 9, Ваш выигрыш составил $100\rЗагадайте число от 2 до 12, и сделайте ставку.")
        << QStringLiteral("Выпало число 9, Ваш выигрыш составил $100\nЗагадайте число от 2 до 12, и сделайте ставку.");
    QTest::newRow("markup") << "<b>x</b>&amp;" << "<b>x</b>&amp;";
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

void LabelTest::autoSize() {
    TLabel fixed;
    fixed.setGeometry(192, 32, 54, 20);
    fixed.setCaption(QStringLiteral("Число и ещё много других слов"));
    QCOMPARE(fixed.geometry(), QRect(192, 32, 54, 20));

    TLabel sized;
    sized.setGeometry(192, 32, 10, 10);
    sized.setAutoSize(true);
    sized.setCaption(QStringLiteral("Ставка $"));
    QCOMPARE(sized.pos(), QPoint(192, 32));
    QCOMPARE(sized.size(), sized.sizeHint());
    const QSize small = sized.size();
    QFont bigger = sized.font();
    bigger.setPixelSize(32);
    sized.setFont(bigger);
    QVERIFY(sized.width() > small.width() && sized.height() > small.height());
}

void LabelTest::autoSizeWithWordWrapKeepsWidth() {
    TLabel label;
    label.setWordWrap(true);
    label.setGeometry(0, 0, 80, 10);
    label.setAutoSize(true);
    label.setCaption(QStringLiteral("Загадайте число от 2 до 12, и сделайте ставку."));
    QCOMPARE(label.width(), 80);
    QVERIFY(label.height() >= 3 * label.fontMetrics().lineSpacing());
}

// Inside a batch the label keeps its size while caption and font change; when the outermost batch
// ends it takes the size of its final text and font, as if it had followed every change. A label
// that stopped sizing itself, or was deleted, in the meantime is left alone.
void LabelTest::fitBatchFitsOnceAtItsEnd() {
    TLabel sized, unsized;
    sized.setGeometry(192, 32, 10, 10);
    unsized.setGeometry(0, 0, 10, 10);
    auto* deleted = new TLabel;
    {
        const TLabel::FitBatch outer;
        {
            const TLabel::FitBatch inner;
            for (TLabel* label : {&sized, &unsized, deleted}) {
                label->setAutoSize(true);
                label->setCaption(QStringLiteral("Ставка $"));
            }
            QFont bigger = sized.font();
            bigger.setBold(true);
            bigger.setPixelSize(27);
            sized.setFont(bigger);
            unsized.setAutoSize(false);
            delete deleted;
        }
        QCOMPARE(sized.size(), QSize(10, 10));  // the inner batch handed its labels to the outer one
    }
    QCOMPARE(sized.pos(), QPoint(192, 32));
    QCOMPARE(sized.size(), sized.sizeHint());
    QCOMPARE(unsized.size(), QSize(10, 10));
    sized.setCaption(QStringLiteral("Ставка"));  // after the batch, changes fit at once again
    QCOMPARE(sized.size(), sized.sizeHint());
}

// A hidden label that fits when shown takes a new caption into its text at once but keeps its size
// until its window opens, then takes the size of its text and follows at once, as any label does.
void LabelTest::fitWhenShownWaitsUntilShown() {
    QWidget window;
    window.resize(300, 100);
    auto* label = new TLabel(&window);
    label->setGeometry(8, 8, 10, 10);
    label->setFitWhenShown(true);
    label->setAutoSize(true);
    label->setCaption(QStringLiteral("Версия 1.0"));
    QCOMPARE(label->size(), QSize(10, 10));
    QCOMPARE(label->text(), QStringLiteral("Версия 1.0"));
    window.show();
    QCOMPARE(label->size(), label->sizeHint());
    const int shownWidth = label->width();
    label->setCaption(QStringLiteral("Версия 1.0 и ещё"));
    QVERIFY(label->width() > shownWidth);
    QCOMPARE(label->size(), label->sizeHint());

    TLabel waiting;  // given up before it is ever shown: it fits at once
    waiting.setGeometry(0, 0, 10, 10);
    waiting.setFitWhenShown(true);
    waiting.setAutoSize(true);
    waiting.setCaption(QStringLiteral("Ставка $"));
    QCOMPARE(waiting.size(), QSize(10, 10));
    waiting.setFitWhenShown(false);
    QCOMPARE(waiting.size(), waiting.sizeHint());
}

// A link takes the focus but is otherwise a plain label: it is measured and drawn as one, and no
// text document is built for its caption, neither as the caption is set nor as the link takes the focus.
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
    QCOMPARE(link->size(), plain->size());
    QCOMPARE(link->grab().toImage(), plain->grab().toImage());

    const auto hasTextDocument = [link] {
        const QList<QObject*> children = link->findChildren<QObject*>();
        return std::any_of(children.begin(), children.end(),
                           [](const QObject* child) { return child->inherits("QTextDocument"); });
    };
    QVERIFY(!hasTextDocument());
    QTest::keyClick(&window, Qt::Key_Tab);  // as a player reaches it
    QVERIFY(link->hasFocus());
    QVERIFY(!hasTextDocument());
    link->setCaption(QStringLiteral("E-mail: info@tarvik-games.example."));
    plain->setCaption(link->Caption());
    QCOMPARE(link->size(), plain->size());
    QVERIFY(!hasTextDocument());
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
#include "LabelTest.moc"
