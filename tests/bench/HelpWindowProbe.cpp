// Loaded into the game with LD_PRELOAD, this plays a player who opens the help at once: when the
// main window is first painted it presses F1, waits for the Help window's first paint, lets the
// text view lay its document out (until its scroll range has stood still for two seconds, at most
// a minute) and then presses Ctrl+End. A timer of 1 ms watches the event loop all the while. At the
// end it writes one line and ends the process:
//   main <ns> f1 <ns> help <ns> stall-layout <ms> laid-out <ms> stall-end <ms>
// (CLOCK_MONOTONIC stamps; "laid-out" counts from the Help window's first paint). An error box that
// comes before the main window is closed and reported first as "error-box <ns>".
#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long Now() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

constexpr qint64 kSettledMilliseconds = 2000;
constexpr qint64 kLongestWaitMilliseconds = 60000;

class HelpWindowProbe : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->window()->isVisible()) return false;
        QWidget* window = widget->window();
        if (auto* box = qobject_cast<QMessageBox*>(window); box && !main_) {
            if (errorBox_ == 0) errorBox_ = Now();
            QMetaObject::invokeMethod(box, &QDialog::accept, Qt::QueuedConnection);
        } else if (auto* main = qobject_cast<QMainWindow*>(window); main && !main_) {
            main_ = main;
            // Queued: after this paint and the flush of the window that follows it.
            QMetaObject::invokeMethod(
                this, [this] { PressF1(); }, Qt::QueuedConnection);
        } else if (main_ && f1_ != 0 && help_ == 0 && window != main_) {
            help_ = -1;
            QMetaObject::invokeMethod(
                this, [this, window] { HelpShown(window); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void PressF1() {
        mainPainted_ = Now();
        // The key goes to the active window; on X without a window manager nothing activates it.
        main_->activateWindow();
        QTest::qWaitForWindowActive(main_, 5000);
        f1_ = Now();
        QTest::keyClick(main_, Qt::Key_F1);  // returns when the modal Help window is closed
        Report("the Help window did not open");
    }

    void HelpShown(QWidget* window) {
        help_ = Now();
        view_ = window->findChild<QTextEdit*>();
        if (!view_) Report("the Help window holds no text view");
        sinceTick_.start();
        sinceChange_.start();
        sincePhase_.start();
        connect(&tick_, &QTimer::timeout, this, [this] { Tick(); });
        tick_.start(1);
    }

    void Tick() {
        const qint64 gap = sinceTick_.restart();
        const int range = view_->verticalScrollBar()->maximum(), value = view_->verticalScrollBar()->value();
        if (range != range_ || value != value_) {
            range_ = range, value_ = value;
            sinceChange_.restart();
            (endPressed_ ? endSettled_ : laidOut_) = sincePhase_.elapsed();
        }
        (endPressed_ ? stallEnd_ : stallLayout_) = std::max(endPressed_ ? stallEnd_ : stallLayout_, gap);
        const bool settled =
            sinceChange_.elapsed() > kSettledMilliseconds || sincePhase_.elapsed() > kLongestWaitMilliseconds;
        if (!settled) return;
        if (endPressed_) Report(nullptr);
        endPressed_ = true;
        sincePhase_.restart();
        sinceChange_.restart();
        QElapsedTimer key;
        key.start();
        QTest::keyClick(view_, Qt::Key_End, Qt::ControlModifier);
        stallEnd_ = key.elapsed();
        sinceTick_.restart();
    }

    void Report(const char* failure) {
        if (errorBox_ != 0) std::printf("error-box %lld ", errorBox_);
        if (failure) {
            std::printf("failed: %s\n", failure);
        } else {
            std::printf("main %lld f1 %lld help %lld stall-layout %lld laid-out %lld stall-end %lld at-end %d\n",
                        mainPainted_, f1_, help_, stallLayout_, laidOut_, stallEnd_, int(EndShown()));
        }
        std::fflush(stdout);
        std::_Exit(failure ? 1 : 0);  // the peak memory is reached; tearing down would only add noise
    }

    // The cursor is at the end of the text and the view shows it.
    bool EndShown() const {
        return view_->textCursor().atEnd() && view_->viewport()->rect().contains(view_->cursorRect().center());
    }

    QMainWindow* main_ = nullptr;
    QTextEdit* view_ = nullptr;
    long long errorBox_ = 0, mainPainted_ = 0, f1_ = 0, help_ = 0;
    QTimer tick_;
    QElapsedTimer sinceTick_, sinceChange_, sincePhase_;
    int range_ = -1, value_ = -1;
    bool endPressed_ = false;
    qint64 stallLayout_ = 0, laidOut_ = 0, stallEnd_ = 0, endSettled_ = 0;
};

void InstallProbe() { QCoreApplication::instance()->installEventFilter(new HelpWindowProbe); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallProbe)
