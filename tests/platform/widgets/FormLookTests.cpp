// The looks a layout gives as dynamic properties: font heights, text colours, and a background fill
// that stays on its own control.
#include "platform/widgets/FormLook.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class FormLookTest : public QObject {
    Q_OBJECT

private slots:
    void FontHeightAndColourKeepTheLayoutsOtherAttributes() {
        QWidget form;
        auto* label = new QLabel(QStringLiteral("900"), &form);
        QFont bold;
        bold.setBold(true);
        label->setFont(bold);
        label->setProperty("fontPixelSize", 19);
        label->setProperty("fontColor", QColor(Qt::white));
        ApplyFormLook(&form);
        QCOMPARE(label->font().pixelSize(), 19);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().family(), form.font().family());
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(Qt::white));
    }

    void FillStaysOnItsControl() {
        QWidget form;
        form.resize(100, 60);
        auto* table = new QWidget(&form);
        table->setGeometry(0, 0, 100, 60);
        table->setProperty("fillColor", QColor(0, 128, 0));
        auto* button = new QPushButton(QStringLiteral("OK"), table);
        button->setGeometry(50, 10, 40, 30);
        ApplyFormLook(&form);
        const QImage shown = form.grab().toImage();
        QCOMPARE(shown.pixelColor(5, 5), QColor(0, 128, 0));
        QCOMPARE(button->palette().color(QPalette::Window), form.palette().color(QPalette::Window));
        QVERIFY(shown.pixelColor(70, 25) != QColor(0, 128, 0));
    }

    void NoLookPropertiesChangeNothing() {
        QWidget form;
        auto* button = new QPushButton(QStringLiteral("OK"), &form);
        const QFont font = button->font();
        const QPalette palette = button->palette();
        ApplyFormLook(&form);
        QCOMPARE(button->font(), font);
        QCOMPARE(button->palette(), palette);
    }
};

QTEST_MAIN(FormLookTest)
#include "FormLookTests.moc"
