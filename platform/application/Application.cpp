#include "platform/application/Application.h"

#include "platform/accessibility/PlatformAccessibility.h"
#include "platform/application/FontFallbacks.h"
#include "platform/application/InterfaceFont.h"
#include "platform/application/OwnedWindow.h"
#include "platform/application/ProgramIcon.h"
#include "platform/application/ScreenFit.h"
#include "platform/base/Exceptions.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

TApplication* Application = nullptr;

namespace {

QString MessageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

// The notice box stands in the middle of the screen, whatever window it belongs to. It can only be
// placed once it has laid itself out, which a message box does as it is shown.
class NoticeBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
};

// A message box whose only button reads "OK" in every language and answers both Enter and Esc.
void AddOnlyOkButton(QMessageBox& box) {
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv), title_(TitleFromExecutable(QApplication::applicationFilePath())) {
    Application = this;
    InstallPlatformAccessibility();
    setWindowIcon(ProgramIcon());
    InstallInterfaceFont();
    InstallFontFallbacks();
}

TApplication::~TApplication() {
    // Windows go before the application object, the last created first.
    while (!forms_.empty()) forms_.pop_back();
    Application = nullptr;
}

void TApplication::Adopt(QWidget* form) {
    if (!forms_.empty()) MakeOwnedBy(form, forms_.front().get());
    form->setAttribute(Qt::WA_QuitOnClose, forms_.empty());
    // Positions were laid out for a screen of the layout's size; a smaller or denser one must not
    // leave part of a window out of reach.
    KeepOnScreenWhenShown(form);
    forms_.emplace_back(form);
}

int TApplication::Run() {
    if (!forms_.empty()) forms_.front()->show();
    return exec();
}

QString TApplication::TitleFromExecutable(const QString& path) {
    qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    QString name = path.mid(separator + 1);
    name = name.left(name.indexOf(u'.') < 0 ? name.size() : name.indexOf(u'.'));
    return name.left(1) + name.mid(1).toLower();
}

QString TApplication::ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > u'.') return message + u'.';
    return message;
}

void TApplication::Notice(const QString& text) {
    NoticeBox box(QMessageBox::NoIcon, title_, text, QMessageBox::NoButton, activeWindow());
    box.setTextFormat(Qt::PlainText);
    AddOnlyOkButton(box);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void TApplication::HandleCurrentException() noexcept {
    try {
        if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
        ShowException(MessageOf(std::current_exception()));
    } catch (...) {
        // Showing the box itself failed; there is nobody left to tell.
    }
}

void TApplication::ShowException(const QString& message) {
    QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(message), QMessageBox::NoButton, activeWindow());
    box.setTextFormat(Qt::PlainText);
    AddOnlyOkButton(box);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void HandleExceptionInFlight() noexcept {
    if (Application) Application->HandleCurrentException();
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandleCurrentException();
        return true;
    }
}
