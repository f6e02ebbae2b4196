#pragma once

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <vector>

// Watches for modal windows while a test drives the program, writes down what each one showed and
// closes it, the way a player would with Enter or "OK".
class ModalCatcher : public QObject {
public:
    struct Seen {
        QString objectName;
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        bool pressedDefaultWithEscape = false;
    };

    explicit ModalCatcher(bool closeWithEscape = false) : closeWithEscape_(closeWithEscape) {
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start(5);
    }

    // Runs while a modal window is up, before it is closed (for a look at a dialog's state).
    std::function<void(QWidget&)> onShown;
    std::vector<Seen> seen;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) return;
        last_ = modal;
        Seen record;
        record.objectName = modal->objectName();
        record.title = modal->windowTitle();
        if (onShown) onShown(*modal);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            record.text = box->text();
            record.icon = box->icon();
            record.buttonCount = static_cast<int>(box->buttons().size());
            if (closeWithEscape_) {
                record.pressedDefaultWithEscape =
                    box->escapeButton() == static_cast<QAbstractButton*>(box->defaultButton());
                box->escapeButton() ? box->escapeButton()->click() : box->reject();
            } else {
                box->defaultButton() ? box->defaultButton()->click() : box->accept();
            }
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            dialog->reject();
        }
        seen.push_back(record);
    }

    QTimer timer_;
    QPointer<QWidget> last_;
    bool closeWithEscape_;
};
