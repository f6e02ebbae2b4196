/*
 * Checks the About and Help windows: their fitted sizes, fonts and colours, the links, the loading
 * of the help file, and the order in which start-up creates the windows. Error boxes and shown
 * windows are recorded by a ModalCatcher and opened links by a LinkRecorder, so either has to
 * exist before the action it watches. The help file is looked up in the current folder, which the
 * tests share as process-wide state: they switch to a temporary folder and back again. The
 * start-up test comes last, because Qt Test runs the slots in the order of their declaration and
 * this one fills the global window pointers.
 */
#include "ModalCatcher.h"
#include "TestPlatform.h"
#include "app/About.h"
#include "app/Help.h"
#include "app/Unit1.h"
#include "platform/application/Application.h"
#include "ui_About.h"
#include "ui_Help.h"
#include "ui_Unit1.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextTable>
#include <QAccessible>
#include <QtTest>

// Stands in for the desktop's handler of links and writes down what it is handed.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    // QDesktopServices calls the handler by its name through the meta-object system, so the string
    // has to match the slot below; a renamed slot would still compile but receive nothing.
    LinkRecorder() {
        for (const char* scheme : {"mailto", "http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
    }
    // Handlers are registered for the whole process, so they are taken off with the recorder and
    // do not reach into later tests.
    ~LinkRecorder() override {
        for (const char* scheme : {"mailto", "http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    // The addresses in the order of opening, repeats kept, so that comparing the whole list also
    // catches a link opened twice or not at all.
    QStringList opened;
public slots:
    void Open(const QUrl& url) { opened << url.toString(); }
};

namespace {

// Succeeds only if every byte was accepted and flushed; without the flush, an error in writing out
// the buffer would show up only when the file closes, where nobody looks at it.
bool WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace

class AboutHelpTests : public QObject {
    Q_OBJECT

    QTemporaryDir folder;
    // Taken when the test object is made, before a test changes the folder; this is the path they
    // go back to.
    QString startFolder = QDir::currentPath();

    // Creates the Help window as start-up does, in a folder holding the given help file (if any);
    // a ModalCatcher made before it records the error box. Null when the file cannot be written.
    std::unique_ptr<THelp2> HelpWindowWith(const QByteArray* content) {
        // The temporary folder serves all the tests, so a help file left by an earlier one is
        // removed first. Otherwise the case without a file would find the old one.
        QDir::setCurrent(folder.path());
        QFile::remove(QStringLiteral("Readme.rtf"));
        if (content && !WriteFile(QStringLiteral("Readme.rtf"), *content)) {
            QDir::setCurrent(startFolder);
            return nullptr;
        }
        auto help = std::make_unique<THelp2>();
        // The guard turns an exception from the creation handler into an error box, so a missing
        // file still gives the caller a window, and the line that restores the folder is reached.
        RunGuarded([&] { help->FormCreate(); });
        QDir::setCurrent(startFolder);
        return help;
    }

private slots:
    // The expected left edge is half of the window's width less the button's, with a half rounded
    // to the even neighbour. 68.5 goes down and 69.5 goes up, so neither cutting off the fraction
    // nor rounding halves up would pass both of the first two rows.
    void CentredButton_data() {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("left");
        QTest::newRow("laid out") << 212 << 75 << 68;  // 68.5 goes to the even 68
        QTest::newRow("wider") << 214 << 75 << 70;     // 69.5 goes to the even 70
        // (215 - 75) / 2 is 70 exactly, so no rounding takes part.
        QTest::newRow("even difference") << 215 << 75 << 70;
        QTest::newRow("odd quarter") << 200 << 75 << 62;  // 62.5
    }
    void CentredButton() {
        QFETCH(int, window);
        QFETCH(int, button);
        QFETCH(int, left);
        QCOMPARE(TAboutBox::CentredLeft(window, button), left);
    }

    // The mail link's width depends on the font in use, so the expected sizes are worked out from
    // the label instead of being fixed numbers. With the label at 100 and 180 wide, for example,
    // the window is 100 + 180 + 20 = 300 wide and the button stands at 112, from 112.5.
    void AboutWindowFitsTheMailLink() {
        TAboutBox about;
        about.FormCreate();
        Ui::TAboutBox& ui = about.Controls();
        QCOMPARE(ui.Label4->Caption(), QStringLiteral("E-mail: ") + TAboutBox::kMailAddress);
        // Checked before the window's width, which is derived from it: a label wider or narrower
        // than its text would shift the sum below without failing it.
        QCOMPARE(ui.Label4->width(), ui.Label4->sizeHint().width());
        QCOMPARE(about.width(), ui.Label4->x() + ui.Label4->width() + 20);
        QCOMPARE(ui.Button1->width(), 75);
        QCOMPARE(ui.Button1->x(), TAboutBox::CentredLeft(about.width(), ui.Button1->width()));
        QCOMPARE(about.height(), 171);
        QCOMPARE(about.windowTitle(), QStringLiteral("About"));
        // The three hints are tested together, so any one of them being set fails the check.
        QVERIFY(!(about.windowFlags() &
                  (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint)));
        QCOMPARE(ui.Image20001->geometry(), QRect(0, 0, 71, 71));
        // The picture has the size of its control, so it is shown without scaling.
        QCOMPARE(ui.Image20001->Picture()->Width(), 71);
        QCOMPARE(ui.Image20001->Picture()->Height(), 71);
        QCOMPARE(ui.Image20001->Picture()->Graphic()->ClassName(), QStringLiteral("TJPEGImage"));
        QCOMPARE(ui.Label1->Caption(), QStringLiteral("Тарвик"));
        QCOMPARE(ui.Label2->Caption(), QStringLiteral("Версия 1.0"));
        QCOMPARE(ui.Label5->Caption(), TAboutBox::kWebAddress);
    }

    // FormCreate is not called here: fonts and colours have to be right from construction alone,
    // without the creation handler.
    void AboutLook() {
        TAboutBox about;
        Ui::TAboutBox& ui = about.Controls();
        struct Look {
            QWidget* control;
            int pixelSize;
            bool underline;
            QColor text;
        };
        // Read from the window instead of being written as black, so that Label3 is checked for
        // taking the window's own text colour.
        const QColor plain = about.palette().color(QPalette::WindowText);
        const Look looks[] = {
            {ui.Label1, 27, false, QColor(255, 0, 0)},
            {ui.Label2, 16, false, QColor(0, 0, 255)},
            {ui.Label3, 12, false, plain},
            {ui.Label4, 15, true, QColor(0, 0, 255)},
            {ui.Label5, 12, true, QColor(0, 0, 255)},
            {ui.Button1, 15, false, about.palette().color(QPalette::ButtonText)},
        };
        for (const Look& look : looks) {
            QCOMPARE(look.control->font().pixelSize(), look.pixelSize);
            QVERIFY(look.control->font().bold());
            QCOMPARE(look.control->font().underline(), look.underline);
            // The role differs with the control: a button draws its text in ButtonText, a label
            // normally in WindowText. Asking the control for its role lets one comparison serve
            // both.
            QCOMPARE(look.control->palette().color(look.control->foregroundRole()), look.text);
        }
    }

    // Shown, the window system reports a frame (the offscreen platform draws a thin one); the
    // outer width keeps to the rule, the client area gets what the frame leaves, and the button
    // stays centred on the outer width.
    void AboutRuleAppliesToTheOuterWidth() {
        TAboutBox about;
        about.FormCreate();
        const int outer = about.FittedOuterWidth();
        QCOMPARE(about.width(), outer);  // no frame before it is shown
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The left and right borders together. With an outer width of 300 and a frame of 4, the
        // client area is 296 wide and the button still stands at 112, where centring on the client
        // area would give 110.
        const int frame = about.frameGeometry().width() - about.width();
        // Without a frame the outer and client widths are equal, and the checks below could not
        // tell one rule from the other.
        if (frame == 0) QSKIP("the window system draws no frame here (Wine without a window manager)");
        QCOMPARE(about.frameGeometry().width(), outer);
        QCOMPARE(about.width(), outer - frame);
        QCOMPARE(about.Controls().Button1->x(), TAboutBox::CentredLeft(outer, 75));
        const Ui::TAboutBox& ui = about.Controls();
        for (const TLabel* label : {ui.Label1, ui.Label2, ui.Label3, ui.Label4, ui.Label5})
            QCOMPARE(label->size(), label->sizeHint());  // shown, every label has the size of its text
    }

    // Tab reaches both links after "Ok"; Enter and Space open them as a click does, and a screen
    // reader meets them as links whose press opens them too.
    void AboutLinksFromTheKeyboard() {
#ifdef Q_OS_WIN
        QSKIP(
            "links go to the Windows shell, which this test cannot watch; the Windows build's game case "
            "under Wine checks them");
#endif
        TAboutBox about;
        about.FormCreate();
        Ui::TAboutBox& ui = about.Controls();
        LinkRecorder links;
        about.show();
        // Waits for the window to be active, not merely exposed, because hasFocus is true only in
        // the active window.
        QVERIFY(QTest::qWaitForWindowActive(&about));
        ui.Button1->setFocus();
        // Tab is sent to the dialog, which moves the focus on from the control that has it; Enter
        // and Space are sent to the link itself.
        QTest::keyClick(&about, Qt::Key_Tab);
        QVERIFY(ui.Label4->hasFocus());
        QTest::keyClick(ui.Label4, Qt::Key_Return);
        QTest::keyClick(&about, Qt::Key_Tab);
        QVERIFY(ui.Label5->hasFocus());
        QTest::keyClick(ui.Label5, Qt::Key_Space);
        // The same two links once more, this time through the interface a screen reader uses: the
        // role, the name it reads out, and the press action.
        for (TLabel* link : {ui.Label4, ui.Label5}) {
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(link);
            QCOMPARE(accessible->role(), QAccessible::Link);
            QCOMPARE(accessible->text(QAccessible::Name), link->Caption());
            accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        }
        QVERIFY(about.isVisible());  // Enter on a link is not the dialog's default button
        const QString mail = QStringLiteral("mailto:") + TAboutBox::kMailAddress;
        // The first pair comes from the keys and the second from the press actions, each with the
        // mail link before the web link.
        QCOMPARE(links.opened, QStringList({mail, TAboutBox::kWebAddress, mail, TAboutBox::kWebAddress}));
    }

    void LinksGoToTheDesktop() {
#ifdef Q_OS_WIN
        QSKIP(
            "links go to the Windows shell, which this test cannot watch; the Windows build's game case "
            "under Wine checks them");
#endif
        TAboutBox about;
        about.FormCreate();
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // Made before the clicks, so that they reach the recorder and not the desktop's own mail
        // program or browser.
        LinkRecorder links;
        ModalCatcher catcher;
        QTest::mouseClick(about.Controls().Label4, Qt::LeftButton);
        QTest::mouseClick(about.Controls().Label5, Qt::LeftButton);
        QCOMPARE(links.opened,
                 (QStringList{QStringLiteral("mailto:") + TAboutBox::kMailAddress, TAboutBox::kWebAddress}));
        // A link that failed to open could report it in a box; none may appear, and the window has
        // to stay open until its button is clicked.
        QVERIFY(catcher.seen.empty());
        QVERIFY(about.isVisible());
        QTest::mouseClick(about.Controls().Button1, Qt::LeftButton);
        QVERIFY(!about.isVisible());
    }

    void HelpFileMissing() {
        ModalCatcher catcher;
        auto help = HelpWindowWith(nullptr);
        QVERIFY(help);
        QCOMPARE(catcher.seen.size(), size_t{1});
        QCOMPARE(catcher.seen[0].text, QStringLiteral("Cannot open file Readme.rtf."));
        QCOMPARE(catcher.seen[0].title, Application->Title());
        // The failed load leaves a usable window with an empty document, not a half-made one.
        QVERIFY(help->Controls().RichEdit1->document()->isEmpty());
    }

    void HelpFileAsPlainText() {
        ModalCatcher catcher;
        // The name ends in .rtf but the content has no RTF header, so it has to be shown as it
        // stands: the tags stay visible as characters, and the bytes are read as UTF-8.
        const QByteArray text = "Правила: <b>не разметка</b>\nвторая строка";
        auto help = HelpWindowWith(&text);
        QVERIFY(help);
        QVERIFY(catcher.seen.empty());
        QCOMPARE(help->Controls().RichEdit1->toPlainText(), QString::fromUtf8(text));
        // The window is never shown in this test, and a widget may settle its final font only when
        // it is polished, so that is asked for before the font is read.
        help->Controls().RichEdit1->ensurePolished();
        QCOMPARE(help->Controls().RichEdit1->font().pixelSize(), 11);  // the window's font, as plain text shows
    }

    void HelpFileAsRichText() {
        ModalCatcher catcher;
        // The escaped bytes are letters in code page 1251, which the header and the font's
        // character set both name; the b and b0 words switch bold on and off around the first
        // word, and par ends the paragraph, which reads back as a newline.
        const QByteArray rtf =
            R"({\rtf1\ansi\ansicpg1251{\fonttbl{\f0\fcharset204 Arial;}}\f0 \b \'cf\'f0\'e0\'e2\'e8\'eb\'e0\b0\par x})";
        auto help = HelpWindowWith(&rtf);
        QVERIFY(help);
        QVERIFY(catcher.seen.empty());
        QTextEdit* view = help->Controls().RichEdit1;
        QCOMPARE(view->toPlainText(), QStringLiteral("Правила\nx"));
        QTextCursor cursor(view->document());
        // charFormat describes the character before the cursor, so the cursor steps over the first
        // letter to read that letter's format.
        cursor.movePosition(QTextCursor::NextCharacter);
        QVERIFY(cursor.charFormat().fontWeight() >= QFont::Bold);
    }

    void ShippedHelpFileShowsTheRules() {
        ModalCatcher catcher;
        // The path is set by the build. The file's bytes are copied into the temporary folder, so
        // the shipped file itself is only read.
        QFile shipped(QStringLiteral(TARVIK_SHIPPED_README));
        QVERIFY(shipped.open(QIODevice::ReadOnly));
        const QByteArray bytes = shipped.readAll();
        auto help = HelpWindowWith(&bytes);
        QVERIFY(help);
        QVERIFY(catcher.seen.empty());
        const QString text = help->Controls().RichEdit1->toPlainText();
        QVERIFY(text.contains(QStringLiteral("Игра «Тарвик»")));
        QVERIFY(text.contains(QStringLiteral("Новая игра")));
        bool hasTable = false;
        // A table is a kind of frame in Qt's document, so the cast picks tables out of the root's
        // direct children; one nested inside another frame would not count.
        for (QTextFrame* frame : help->Controls().RichEdit1->document()->rootFrame()->childFrames())
            hasTable |= qobject_cast<QTextTable*>(frame) != nullptr;
        QVERIFY(hasTable);
    }

    // The same window is hidden and shown again without another FormCreate, so the file is not
    // read a second time and the typed text has to survive.
    void HelpEditsLastForTheRun() {
        ModalCatcher catcher;
        const QByteArray text = "rules";
        auto help = HelpWindowWith(&text);
        QVERIFY(help);
        help->show();
        QVERIFY(QTest::qWaitForWindowExposed(help.get()));
        // Typing goes in at the cursor, so it is moved to the end to make the result "rules"
        // followed by " edited".
        help->Controls().RichEdit1->moveCursor(QTextCursor::End);
        QTest::keyClicks(help->Controls().RichEdit1, " edited");
        QTest::keyClick(help->Controls().RichEdit1, Qt::Key_Escape);  // closed from the keyboard
        QVERIFY(!help->isVisible());
        help->show();
        QCOMPARE(help->Controls().RichEdit1->toPlainText(), QStringLiteral("rules edited"));
        QCOMPARE(help->windowTitle(), QStringLiteral("Help"));
    }

    // Start-up in a folder without the help file: one error box before the main window appears,
    // then the three windows exist and the game plays.
    void StartUpOrderAndMissingHelpFile() {
        QDir::setCurrent(folder.path());
        QFile::remove(QStringLiteral("Readme.rtf"));
        ModalCatcher catcher;
        // Starts as true so that the check below also fails if no box was shown and the callback
        // never ran.
        bool mainVisibleAtError = true;
        // Form1 is tested for null first, because a box could appear before the main window has
        // been created.
        catcher.onShown = [&](QWidget&) { mainVisibleAtError = Form1 && Form1->isVisible(); };
        Application->CreateForm(Form1);
        Application->CreateForm(AboutBox);
        // Fitted by its creation handler: the layout's own width and button place keep to no rule.
        const Ui::TAboutBox& about = AboutBox->Controls();
        QCOMPARE(about.Label4->width(), about.Label4->sizeHint().width());
        QCOMPARE(AboutBox->width(), about.Label4->x() + about.Label4->width() + 20);
        QCOMPARE(about.Button1->x(), TAboutBox::CentredLeft(AboutBox->width(), about.Button1->width()));
        // The help file is looked for during this call, so the folder may go back only after it.
        Application->CreateForm(Help2);
        QDir::setCurrent(startFolder);
        QCOMPARE(catcher.seen.size(), size_t{1});
        QCOMPARE(catcher.seen[0].text, QStringLiteral("Cannot open file Readme.rtf."));
        QVERIFY(!mainVisibleAtError);
        QVERIFY(!AboutBox->isVisible() && !Help2->isVisible());

        // The missing file must not stop the game: a click on BitBtn2 still has to bring up the
        // starting amount.
        Form1->show();
        Ui::TForm1& ui = Form1->Controls();
        QTest::mouseClick(ui.BitBtn2, Qt::LeftButton);
        QCOMPARE(ui.Label3->Caption(), QStringLiteral("$1000"));

        QStringList shown;
        // Replaces the first callback: from here on each window shown is noted by its object name,
        // so the list gives both which windows the menu opened and in what order.
        catcher.onShown = [&](QWidget& window) { shown << window.objectName(); };
        Form1->findChild<QAction*>(QStringLiteral("Help1"))->trigger();
        Form1->findChild<QAction*>(QStringLiteral("About2"))->trigger();
        QCOMPARE(shown, (QStringList{QStringLiteral("Help2"), QStringLiteral("AboutBox")}));
    }
};

// The platform is set up before the application object, because Qt chooses its platform plugin
// while that is being constructed. The test object is declared after the application and so is
// destroyed before it.
int main(int argc, char** argv) {
    UseTestPlatform();
    TApplication application(argc, argv);
    AboutHelpTests tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "AboutHelpTests.moc"
