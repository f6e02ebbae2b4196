/*
 * Checks the application object that the windows rely on: the title made from the executable's
 * name, the text of error boxes, the guard around handlers, the notice box, the ownership of later
 * windows and the substitute font. Failures are provoked by throwing, either inside RunGuarded or
 * from a widget's event handler, and a ModalCatcher made beforehand records the boxes that result.
 * The expected texts therefore cover both the exception's message and the full stop that
 * ErrorBoxText adds.
 */
#include "ModalCatcher.h"
#include "TestPlatform.h"
#include "platform/application/Application.h"
#include "platform/application/HandlerGuard.h"
#include "platform/base/Exceptions.h"

#include <QDialog>
#include <QFontInfo>
#include <QMainWindow>
#include <QWindow>
#include <QtTest>
#include <stdexcept>

// A control whose own event handler fails, as a handler Qt calls directly might.
class FailingWidget : public QWidget {
protected:
    // Only a User event throws; the rest go to QWidget, so the widget otherwise behaves as usual.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) throw Exception(QStringLiteral("Handler failed"));
        return QWidget::event(event);
    }
};

class ApplicationTests : public QObject {
    Q_OBJECT

private slots:
    // The title is what follows the last slash or backslash, cut at its first dot, with the first
    // letter kept and the others made lower case. C:\GAMES\TARVIK.EXE gives TARVIK.EXE, then
    // TARVIK, then Tarvik. A name that starts with a dot leaves nothing before it, hence the empty
    // title.
    void TitleFromExecutable_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << "/usr/games/Tarvik"
                               << "Tarvik";
        QTest::newRow("capitals") << "C:\\GAMES\\TARVIK.EXE"
                                  << "Tarvik";
        QTest::newRow("first dot ends it") << "/opt/Tarvik.game.bin"
                                           << "Tarvik";
        QTest::newRow("first letter kept") << "/x/tARVIK"
                                           << "tarvik";
        QTest::newRow("lower case stays") << "/x/tarvik_widgets"
                                          << "tarvik_widgets";
        QTest::newRow("mixed separators") << "C:\\games/dir\\Kости.exe"
                                          << "Kости";
        QTest::newRow("no folder") << "Tarvik"
                                   << "Tarvik";
        QTest::newRow("dot file") << "/x/.hidden"
                                  << "";
    }
    void TitleFromExecutable() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(TApplication::TitleFromExecutable(path), title);
    }

    // A full stop is added when the last character sorts after the full stop itself. The
    // exclamation mark (0x21) and the closing bracket (0x29) come before it (0x2E), so they stay
    // as they are; the slash (0x2F), digits and letters come after it and get one. An empty
    // message stays empty.
    void ErrorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << "Cannot open file Readme.rtf"
                                << "Cannot open file Readme.rtf.";
        QTest::newRow("full stop") << "Done."
                                   << "Done.";
        QTest::newRow("exclamation") << "Stop!"
                                     << "Stop!";
        QTest::newRow("bracket") << "Bad (x)"
                                 << "Bad (x)";
        QTest::newRow("digit") << "JPEG error #42"
                               << "JPEG error #42.";
        QTest::newRow("slash sorts after dot") << "a/"
                                               << "a/.";
        QTest::newRow("Cyrillic") << "Ошибка"
                                  << "Ошибка.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void ErrorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(TApplication::ErrorBoxText(message), shown);
    }

    // The title follows the name of this test's own executable, so renaming the build target means
    // changing this text as well.
    void TitleOfThisProgram() { QCOMPARE(Application->Title(), QStringLiteral("tarvik_widgets_application")); }

    void GuardShowsTheErrorBoxAndCarriesOn() {
        QWidget grabber;
        grabber.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grabber));
        // A widget that holds the mouse would take the clicks meant for an error box, so the grab
        // has to be gone once a box has been shown.
        grabber.grabMouse();
        ModalCatcher catcher;
        bool stillRunning = false;
        // The exception is given only the file's name; its own message puts the words around it,
        // and the box adds the full stop.
        RunGuarded([] { throw EFOpenError(QStringLiteral("Readme.rtf")); });
        RunGuarded([] { throw std::runtime_error("plain failure"); });
        // A handler that does not throw simply runs. The count of two below shows that it brought
        // up no box.
        RunGuarded([&] { stillRunning = true; });
        QVERIFY(stillRunning);
        QCOMPARE(QWidget::mouseGrabber(), nullptr);
        QCOMPARE(catcher.seen.size(), size_t{2});
        QCOMPARE(catcher.seen[0].text, QStringLiteral("Cannot open file Readme.rtf."));
        QCOMPARE(catcher.seen[0].title, Application->Title());
        QCOMPARE(catcher.seen[0].icon, QMessageBox::Critical);
        QCOMPARE(catcher.seen[0].buttonCount, 1);
        QCOMPARE(catcher.seen[1].text, QStringLiteral("plain failure."));
    }

    // The event goes through the application's notify, as one from the window system does. The
    // exception has to be stopped on that way: if it came out of sendEvent, the lines after the
    // call would not run.
    void EventHandlerErrorsReachTheErrorBox() {
        FailingWidget widget;
        ModalCatcher catcher;
        QEvent event(QEvent::User);
        QApplication::sendEvent(&widget, &event);
        QCOMPARE(catcher.seen.size(), size_t{1});
        QCOMPARE(catcher.seen[0].text, QStringLiteral("Handler failed."));
    }

    void NoticeBox() {
        ModalCatcher catcher;
        QSize shownSize;
        QPoint shownCentre;
        // The position is taken while the box is on the screen, because it is gone by the time
        // Notice returns.
        catcher.onShown = [&](QWidget& box) {
            shownSize = box.size();
            shownCentre = box.frameGeometry().center();
        };
        Application->Notice(QStringLiteral("Текст <b>как есть</b>"));
        QCOMPARE(catcher.seen.size(), size_t{1});
        QCOMPARE(catcher.seen[0].text, QStringLiteral("Текст <b>как есть</b>"));
        QCOMPARE(catcher.seen[0].icon, QMessageBox::NoIcon);
        QCOMPARE(catcher.seen[0].buttonCount, 1);
        const QPoint screenCentre = QGuiApplication::primaryScreen()->availableGeometry().center();
        // Centring in whole pixels can be off by one in each direction, so a distance of two in
        // all is allowed.
        QVERIFY((shownCentre - screenCentre).manhattanLength() <= 2);
    }

    // The windows created after the first belong to it: windows of their own that the window system
    // knows as the main window's. A modal one, minimised, takes the main window along and comes back
    // with it; one that is not modal leaves the main window alone.
    void LaterWindowsBelongToTheMainWindow() {
        // The order counts: the first window created becomes the main one, and the second takes it
        // as its parent.
        QMainWindow* main = nullptr;
        QDialog* dialog = nullptr;
        Application->CreateForm(main);
        Application->CreateForm(dialog);
        QCOMPARE(dialog->parentWidget(), main);
        QVERIFY(dialog->isWindow());
        main->show();
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->show();
        // The parent widget is only Qt's own record; the transient parent is what the window
        // system is told.
        QCOMPARE(dialog->windowHandle()->transientParent(), main->windowHandle());
        dialog->showMinimized();
        QVERIFY(main->isMinimized());
        main->showNormal();
        QVERIFY(!dialog->isMinimized());
        QVERIFY(dialog->isVisible());
        // Qt applies a change of modality only to a hidden window, so the dialog is hidden before
        // the change and shown again after it.
        dialog->hide();
        dialog->setWindowModality(Qt::NonModal);
        dialog->show();
        dialog->showMinimized();
        QVERIFY(!main->isMinimized());
    }

    // The bundled fonts, registered in place from the executable, stand in for the layout's font.
    void InterfaceFontStandsInForTheLayoutFont() {
        // Compared in lower case, so that the spelling in which the substitute is stored does not
        // matter.
        QCOMPARE(QFont::substitute(QStringLiteral("MS Sans Serif")).toLower(), QStringLiteral("liberation sans"));
        QFont bold(QStringLiteral("MS Sans Serif"));
        bold.setPixelSize(16);
        bold.setBold(true);
        // QFontInfo tells which font was really found, where QFont would only repeat the name that
        // was asked for.
        const QFontInfo info(bold);
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QVERIFY(info.bold());
        // The Cyrillic letter must be in the bold face itself, or the labels would borrow it from
        // some other font.
        QVERIFY(QFontMetrics(bold).inFont(QChar(u'Ж')));
        const QFontInfo byDefault(QApplication::font());
        QCOMPARE(byDefault.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(byDefault.pixelSize(), 11);
    }
};

// The platform is set up before the application object is constructed, since that is when Qt picks
// its platform plugin.
int main(int argc, char** argv) {
    UseTestPlatform();
    TApplication application(argc, argv);
    ApplicationTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "ApplicationTests.moc"
