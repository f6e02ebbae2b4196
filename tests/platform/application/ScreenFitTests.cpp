// Windows stay on the screen: moved just enough to fit, the left and top edges first, never made
// smaller, and left alone when they fit.
#include "platform/application/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QtTest>

class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void FittedOnScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("expected");
        const QRect screen(0, 0, 640, 512);  // 1280 x 1024 at twice the density
        QTest::newRow("fits") << QRect(200, 109, 404, 257) << screen << QRect(200, 109, 404, 257);
        QTest::newRow("fits exactly") << QRect(0, 0, 640, 512) << screen << QRect(0, 0, 640, 512);
        QTest::newRow("off the right") << QRect(318, 165, 383, 269) << screen << QRect(257, 165, 383, 269);
        QTest::newRow("off the bottom") << QRect(10, 400, 300, 200) << screen << QRect(10, 312, 300, 200);
        QTest::newRow("off right and bottom") << QRect(500, 400, 300, 200) << screen << QRect(340, 312, 300, 200);
        QTest::newRow("off the left") << QRect(-20, 10, 300, 200) << screen << QRect(0, 10, 300, 200);
        QTest::newRow("off the top") << QRect(10, -5, 300, 200) << screen << QRect(10, 0, 300, 200);
        QTest::newRow("wider than the screen") << QRect(100, 10, 700, 200) << screen << QRect(0, 10, 700, 200);
        QTest::newRow("taller than the screen") << QRect(10, 100, 300, 600) << screen << QRect(10, 0, 300, 600);
        QTest::newRow("larger both ways") << QRect(-50, 80, 800, 600) << screen << QRect(0, 0, 800, 600);
        const QRect underPanel(0, 32, 1024, 736);  // a panel along the top
        QTest::newRow("under a top panel") << QRect(318, 10, 383, 269) << underPanel << QRect(318, 32, 383, 269);
        const QRect second(1280, 0, 800, 600);  // a second screen to the right of the first
        QTest::newRow("second screen") << QRect(1900, 500, 383, 269) << second << QRect(1697, 331, 383, 269);
    }

    void FittedOnScreen() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QRect, expected);
        QCOMPARE(::FittedOnScreen(frame, available), expected);
    }

    // The rule runs as the window is shown, so it sees the size the window has by then.
    void ShownWindowIsMovedOntoTheScreen() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        KeepOnScreenWhenShown(&window);
        window.resize(383, 269);
        window.move(available.right() - 100, available.bottom() - 50);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.frameGeometry().bottomRight(), available.bottomRight());
        QCOMPARE(window.size(), QSize(383, 269));
    }

    void ShownWindowThatFitsStaysWhereItWasPut() {
        QWidget window;
        KeepOnScreenWhenShown(&window);
        window.resize(383, 269);
        window.move(30, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.pos(), QPoint(30, 40));
    }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTests.moc"
