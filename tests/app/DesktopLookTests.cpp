// What the desktop shows of the program beyond its own windows: Qt's texts in Russian, the window
// icon at every size, the single "OK" of the program's boxes.
#include "ModalCatcher.h"
#include "TestPlatform.h"
#include "platform/application/Application.h"
#include "platform/application/HandlerGuard.h"
#include "platform/application/QtTranslations.h"
#include "platform/base/Exceptions.h"

#include <QImageReader>
#include <QLineEdit>
#include <QMenu>
#include <QTextEdit>
#include <QtTest>
#ifdef Q_OS_LINUX
#include <link.h>
#endif

namespace {

QStringList ActionTexts(QMenu* menu) {
    QStringList texts;
    for (const QAction* action : menu->actions()) {
        if (!action->isSeparator()) texts << action->text().section(u'\t', 0, 0);
    }
    delete menu;
    return texts;
}

QStringList ButtonTexts(QWidget& box) {
    QStringList texts;
    for (const QAbstractButton* button : box.findChildren<QAbstractButton*>()) texts << button->text();
    return texts;
}

// The image format plugins that this process has loaded so far. Where Qt is linked statically (the
// Windows build), its plugins are part of the program and none is ever loaded.
QStringList LoadedImagePlugins() {
    QStringList plugins;
#ifdef Q_OS_LINUX
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const QString name = QString::fromLocal8Bit(info->dlpi_name);
            if (name.contains(QLatin1String("/imageformats/"))) static_cast<QStringList*>(found)->append(name);
            return 0;
        },
        &plugins);
#endif
    return plugins;
}

}  // namespace

class DesktopLookTests : public QObject {
    Q_OBJECT

private slots:
    // Whatever the user's locale, the context menus of the edit fields and of the Help text speak the
    // language the program names, Russian.
    void QtTextsAreRussian() {
        QLineEdit field;
        QTextEdit help;
        const QStringList fieldMenu = ActionTexts(field.createStandardContextMenu());
        const QStringList helpMenu = ActionTexts(help.createStandardContextMenu());
        for (const QString& text : {QStringLiteral("&Отменить действие"), QStringLiteral("&Копировать"),
                                    QStringLiteral("В&ставить"), QStringLiteral("Выделить всё")}) {
            QVERIFY2(fieldMenu.contains(text), qPrintable(text));
            QVERIFY2(helpMenu.contains(text), qPrintable(text));
        }
    }

    void BoxesKeepTheirSingleOk() {
        QStringList noticeButtons, errorButtons;
        ModalCatcher catcher;
        catcher.onShown = [&](QWidget& box) {
            (noticeButtons.isEmpty() ? noticeButtons : errorButtons) = ButtonTexts(box);
        };
        Application->Notice(QStringLiteral("Текст"));
        RunGuarded([] { throw Exception(QStringLiteral("Ошибка")); });
        QCOMPARE(catcher.seen.size(), size_t{2});
        QCOMPARE(noticeButtons, QStringList{QStringLiteral("OK")});
        QCOMPARE(errorButtons, QStringList{QStringLiteral("OK")});
    }

    // The application object decodes the program's icon without any of Qt's image format plugins.
    void IconAsksNoImagePlugin() { QCOMPARE(imagePluginsAtStart, QStringList()); }

    // MAINICON at 32 pixels, smooth renderings of the same picture at the other window icon sizes.
    void WindowIconComesInEverySize() {
        const QIcon icon = Application->windowIcon();
        QList<int> sizes;
        for (const QSize& size : icon.availableSizes()) {
            QCOMPARE(size.width(), size.height());
            sizes << size.width();
        }
        std::sort(sizes.begin(), sizes.end());
        QCOMPARE(sizes, (QList<int>{16, 22, 24, 32, 48, 64}));
        QCOMPARE(icon.pixmap(64).size(), QSize(64, 64));
        // At 32 pixels, the picture that Qt's own icon reader finds in MAINICON.
        const QImage mainIcon = QImageReader(QStringLiteral(":/ICON/MAINICON"), "ico").read();
        if (mainIcon.isNull()) QSKIP("this Qt has no icon reader to compare MAINICON's picture with");
        QCOMPARE(icon.pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
                 mainIcon.convertToFormat(QImage::Format_ARGB32));
    }

public:
    QStringList imagePluginsAtStart;
};

int main(int argc, char** argv) {
    UseTestPlatform();
    // A user who reads English: the program still shows Qt's texts in Russian.
    qputenv("LANG", "en_US.UTF-8");
    qputenv("LANGUAGE", "en_US");
    TApplication application(argc, argv);
    InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));  // as main() does
    DesktopLookTests tests;
    tests.imagePluginsAtStart = LoadedImagePlugins();
    return QTest::qExec(&tests, argc, argv);
}

#include "DesktopLookTests.moc"
