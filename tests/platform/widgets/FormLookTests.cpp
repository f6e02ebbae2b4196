// The looks a layout gives as dynamic properties (font heights, text colours, a background fill that
// stays on its own control) over the window's own font and system colours, which no later setting of
// the application's reaches.
#include "platform/widgets/FormLook.h"
#include "platform/widgets/SystemColours.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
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

    // A control the layout says nothing of shows the window's own font and colours.
    void NoLookPropertiesLeaveTheWindowsLook() {
        QWidget form;
        auto* button = new QPushButton(QStringLiteral("OK"), &form);
        ApplyFormLook(&form);
        QCOMPARE(button->font(), form.font());
        QCOMPARE(button->palette().color(QPalette::ButtonText), SystemColours::clBtnText);
        QCOMPARE(button->palette().color(QPalette::Button), SystemColours::clBtnFace);
    }

    // What a desktop theme sets for the whole application once the windows exist (a large font, one
    // for menu bars, a dark palette) reaches neither the window, nor its controls, nor its menus.
    void ThemeSetLaterChangesNothing() {
        const QFont applicationFont = QApplication::font();
        const QPalette applicationPalette = QApplication::palette();
        QWidget form;
        auto* label = new QLabel(QStringLiteral("Число"), &form);
        auto* bar = new QMenuBar(&form);
        auto* menu = new QMenu(QStringLiteral("Помощь"), bar);
        bar->addMenu(menu);
        ApplyFormLook(&form);
        const QFont laidOut = form.font();
        QLabel other(QStringLiteral("A window that takes no look from a layout"));

        QFont large(QStringLiteral("DejaVu Serif"));
        large.setPointSize(18);
        large.setItalic(true);
        QApplication::setFont(large);
        QApplication::setFont(large, "QMenuBar");
        QPalette dark(QColor(0x32, 0x32, 0x32));
        dark.setColor(QPalette::WindowText, Qt::white);
        QApplication::setPalette(dark);
        QCoreApplication::sendPostedEvents();  // the application tells its widgets of both by posted events
        QCOMPARE(other.font().family(), large.family());
        QCOMPARE(other.palette().color(QPalette::Window), QColor(0x32, 0x32, 0x32));

        for (QWidget* widget : std::initializer_list<QWidget*>{&form, label, bar, menu}) {
            QCOMPARE(widget->font(), laidOut);
            QCOMPARE(widget->palette().color(QPalette::Window), SystemColours::clBtnFace);
            QCOMPARE(widget->palette().color(QPalette::WindowText), SystemColours::clWindowText);
            QCOMPARE(widget->palette().color(QPalette::Base), SystemColours::clWindow);
        }
        QApplication::setFont(applicationFont);
        QApplication::setPalette(applicationPalette);
    }
};

QTEST_MAIN(FormLookTest)
#include "FormLookTests.moc"
