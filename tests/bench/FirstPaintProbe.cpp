// Loaded into a program with LD_PRELOAD, this reports the moment its first top-level window has been
// painted on screen and ends the process there: one line "painted <monotonic ns> <width>x<height>"
// on stdout. On screen means that the window system has shown (exposed) the window: on X11 the
// server has mapped it, on the offscreen platform it has been shown. The game and the bare window
// program are measured with the same probe, unchanged.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaintProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || reported_) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow() || !widget->isVisible()) return false;
        if (!widget->windowHandle() || !widget->windowHandle()->isExposed()) return false;
        reported_ = true;
        // Queued, so that it runs after this paint event and the flush of the window that follows it.
        QMetaObject::invokeMethod(
            this, [widget] { Report(widget); }, Qt::QueuedConnection);
        return false;
    }

private:
    static void Report(const QWidget* window) {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        std::printf("painted %lld %dx%d\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                    window->width(), window->height());
        std::fflush(stdout);
        std::_Exit(0);  // the peak memory is reached; tearing down would only add noise
    }

    bool reported_ = false;
};

void InstallProbe() { QCoreApplication::instance()->installEventFilter(new FirstPaintProbe); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
