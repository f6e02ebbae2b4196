#include "platform/application/OwnedWindow.h"

#include <QEvent>
#include <QWidget>

namespace {

// Follows the minimised state of a modal window and of its owner into each other.
class ModalWithOwner : public QObject {
public:
    explicit ModalWithOwner(QWidget* window) : QObject(window), window_(*window), owner_(*window->parentWidget()) {
        window_.installEventFilter(this);
        owner_.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && window_.isModal() && window_.isVisible()) {
            if (watched == &window_ && window_.isMinimized() && !owner_.isMinimized()) owner_.showMinimized();
            if (watched == &owner_ && !owner_.isMinimized() && window_.isMinimized()) window_.showNormal();
        }
        return false;
    }

private:
    QWidget& window_;
    QWidget& owner_;
};

}  // namespace

void MakeOwnedBy(QWidget* window, QWidget* owner) {
    // A top-level widget with a parent is a window of its own that the window system knows as the
    // parent's: transient for it on X11, its child toplevel on Wayland.
    window->setParent(owner, window->windowFlags());
    new ModalWithOwner(window);
}
