/*
 * Checks that ApplicationStyle hands out toolbar overflow arrows that look like the base style's
 * but are produced only when needed, and that DeferredIcon keeps this promise in general.
 * CompareIcons does most of the work: it puts the same questions to a deferred icon and to an
 * ordinary one and requires equal answers. LoadedImagePlugins shows from outside whether an image
 * was decoded too early. Qt Test runs the slots in the order of their declaration, and the plugin
 * test depends on coming first.
 */
#include "platform/application/ApplicationStyle.h"
#include "platform/application/DeferredIcon.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>
#include <link.h>
#include <memory>

namespace {

// The image format plugins that this process has loaded so far.
QStringList LoadedImagePlugins() {
    QStringList plugins;
    // Walks the shared objects loaded in the process. The callback must be a plain function
    // pointer and cannot capture, so the list travels through the void pointer; returning 0
    // continues the walk.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            const QString name = QString::fromLocal8Bit(info->dlpi_name);
            if (name.contains(QLatin1String("/imageformats/"))) static_cast<QStringList*>(found)->append(name);
            return 0;
        },
        &plugins);
    return plugins;
}

QImage Painted(const QIcon& icon, const QSize& size, qreal ratio, QIcon::Mode mode) {
    // The image is sized in device pixels, while the painter works in logical ones once the ratio
    // is set. An extent of 5 at ratio 1.5 is 7.5 and becomes 8 pixels.
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(), size), Qt::AlignCenter, mode);
    return image;
}

// Everything a control may ask of an icon, asked of both and compared.
void CompareIcons(const QIcon& shown, const QIcon& expected) {
    // Asked first, because a deferred icon answers this before it is made and the later questions
    // make it. A failed QCOMPARE leaves only this function; the calling test continues, already
    // marked as failed.
    QCOMPARE(shown.isNull(), expected.isNull());
    QCOMPARE(shown.availableSizes(), expected.availableSizes());
    // The extents include sizes that an icon may have to scale to, and each is tried in three
    // modes and at three ratios.
    for (int extent : {5, 8, 16, 20, 32, 48}) {
        const QSize size(extent, extent);
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
            QCOMPARE(shown.actualSize(size, mode), expected.actualSize(size, mode));
            for (qreal ratio : {1.0, 1.5, 2.0}) {
                const QPixmap a = shown.pixmap(size, ratio, mode), b = expected.pixmap(size, ratio, mode);
                QCOMPARE(a.devicePixelRatio(), b.devicePixelRatio());
                QCOMPARE(a.toImage(), b.toImage());
                QCOMPARE(Painted(shown, size, ratio, mode), Painted(expected, size, ratio, mode));
            }
        }
    }
}

}  // namespace

class ApplicationStyleTest : public QObject {
    Q_OBJECT

private slots:
    // First of all, while no picture has been read: a menu bar under the program's style loads no
    // image format plugin until its overflow arrow is drawn.
    void MenuBarLoadsNoImagePlugin() {
        // Plugins stay loaded once used, so an earlier load would make the empty list expected
        // below impossible.
        if (!LoadedImagePlugins().isEmpty()) QSKIP("image format plugins were loaded before the test");
        // The current style becomes the base of the new one, which then stays in force for the
        // slots that follow.
        QApplication::setStyle(new ApplicationStyle(QApplication::style()));
        QMainWindow window;
        window.menuBar()->addMenu(QStringLiteral("Игра"));
        window.menuBar()->addMenu(QStringLiteral("Помощь"));
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(LoadedImagePlugins(), QStringList());

        // Too narrow for its menu, the bar shows its overflow button, and with it the arrow.
        window.resize(40, 200);
        auto* overflow = window.menuBar()->findChild<QToolButton*>();
        QVERIFY(overflow);
        // The button appears only after the bar has been laid out again in the event loop, so the
        // check is repeated until it holds or times out.
        QTRY_VERIFY(overflow->isVisible());
        // The reference has to come from the base style: the application's own style would only be
        // compared with itself.
        const QStyle* base = static_cast<QProxyStyle*>(QApplication::style())->baseStyle();
        CompareIcons(overflow->icon(),
                     base->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, window.menuBar()));
    }

    void OverflowArrowsAreTheBaseStylesArrows_data() {
        QTest::addColumn<int>("arrow");
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("horizontal") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << false;
        QTest::newRow("horizontal, right to left") << int(QStyle::SP_ToolBarHorizontalExtensionButton) << true;
        QTest::newRow("vertical") << int(QStyle::SP_ToolBarVerticalExtensionButton) << false;
    }
    void OverflowArrowsAreTheBaseStylesArrows() {
        QFETCH(int, arrow);
        QFETCH(bool, rightToLeft);
        const auto icon = QStyle::StandardPixmap(arrow);
        QWidget asker;
        // The style learns the direction from the widget passed to it, which is why an otherwise
        // unused widget is created.
        asker.setLayoutDirection(rightToLeft ? Qt::RightToLeft : Qt::LeftToRight);
        ApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        // A second Fusion instance, so the expected icon does not pass through the style under
        // test.
        std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
        CompareIcons(style.standardIcon(icon, nullptr, &asker), reference->standardIcon(icon, nullptr, &asker));
    }

    // An arrow handed out by a style that has since been replaced comes from the application's style.
    void ArrowOutlivesItsStyle() {
        auto style = std::make_unique<ApplicationStyle>(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon arrow = style->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, nullptr, nullptr);
        // The style goes before the arrow is first used, so the picture has to be made without it.
        style.reset();
        CompareIcons(arrow, QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    }

    void OtherIconsComeStraightFromTheBaseStyle() {
        ApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        std::unique_ptr<QStyle> reference(QStyleFactory::create(QStringLiteral("Fusion")));
        CompareIcons(style.standardIcon(QStyle::SP_MessageBoxCritical, nullptr, nullptr),
                     reference->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, nullptr));
    }

    void DeferredIconIsMadeOnceAndOnlyWhenUsed() {
        int made = 0;
        QPixmap picture(16, 8);
        picture.fill(Qt::red);
        // The lambda refers to local variables, so the icon must be used while they exist.
        const QIcon icon = DeferredIcon([&] {
            ++made;
            return QIcon(picture);
        });
        const QIcon copy = icon;
        QVERIFY(!copy.isNull());
        QCOMPARE(made, 0);
        // Using the copy makes the icon. The count stays at 1 through all the questions asked, and
        // the original shares the result.
        CompareIcons(copy, QIcon(picture));
        QCOMPARE(made, 1);
        QVERIFY(!icon.isNull());
        QCOMPARE(made, 1);
    }

    // A changed copy is made on its own and takes the change; the original keeps its pictures.
    void ChangingACopyLeavesTheOriginal() {
        QPixmap red(16, 16), blue(32, 32);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        const QIcon original = DeferredIcon([red] { return QIcon(red); });
        QIcon changed = original;
        // Adding a picture needs the existing ones, so the copy is made here, apart from the
        // original.
        changed.addPixmap(blue);
        QCOMPARE(changed.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        QCOMPARE(original.availableSizes(), QList<QSize>{QSize(16, 16)});
        QCOMPARE(changed.pixmap(32, 32).toImage(), blue.toImage());
    }

    void DeferredNullIconIsNullOnceMade() {
        const QIcon icon = DeferredIcon([] { return QIcon(); });
        // Before it is made, the icon cannot know that its picture will be null and reports that
        // it is not. Asking for a pixmap makes it, and the answer changes.
        QVERIFY(!icon.isNull());
        QVERIFY(icon.pixmap(16, 16).isNull());
        QVERIFY(icon.isNull());
    }
};

// Creates the QApplication that the widgets and styles need; the moc output included below
// supplies the slots to run.
QTEST_MAIN(ApplicationStyleTest)
#include "ApplicationStyleTest.moc"
