/*
 * Moves a window back onto its screen's available area as it is shown. An event filter that the
 * window owns catches the show event, picks a screen and moves the window to where FittedOnScreen
 * puts its frame.
 */
#include "platform/application/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

// The far edge comes first and the near edge last, so a window larger than the area keeps its
// near edge on the area.
int FittedStart(int start, int length, int areaStart, int areaLength) {
    // In an area from 0 to 1000, a length of 300 starting at 900 goes to 700; a length of 1200
    // starting at 50 gives -200, which is raised to 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

// The screen under the frame's centre counts; a centre that lies on no screen falls back to the
// window's own.
const QScreen* ScreenOf(const QWidget& window, const QRect& frame) {
    if (const QScreen* screen = QGuiApplication::screenAt(frame.center())) return screen;
    return window.screen();
}

class ScreenKeeper : public QObject {
public:
    explicit ScreenKeeper(QWidget* window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) Fit(*static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void Fit(QWidget& window) {
        const QRect frame = window.frameGeometry();
        const QScreen* screen = ScreenOf(window, frame);
        if (!screen) return;
        const QRect fitted = FittedOnScreen(frame, screen->availableGeometry());
        // move() places the corner of the frame, not of the contents, so the fitted corner needs
        // no correction.
        if (fitted != frame) window.move(fitted.topLeft());
    }
};

}  // namespace

QRect FittedOnScreen(const QRect& frame, const QRect& available) {
    return QRect(FittedStart(frame.x(), frame.width(), available.x(), available.width()),
                 FittedStart(frame.y(), frame.height(), available.y(), available.height()), frame.width(),
                 frame.height());
}

void KeepOnScreenWhenShown(QWidget* window) { new ScreenKeeper(window); }
