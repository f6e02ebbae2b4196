#pragma once

#include <QObject>
#include <QTimer>

class QTextEdit;

// Lays a text view's document out in slices of bounded time between events. Qt's own background
// layout doubles its slice each time, up to 200,000 characters, and a slice that size of a long help
// file holds the event loop for most of a second; the slices here advance by a hundredth of the
// document at a time and yield after kSliceMilliseconds. What the view shows is the same: the same
// layout does the work, only in smaller pieces. It paces the document the view has when it is made.
class TextLayoutPacer : public QObject {
public:
    static constexpr int kSliceMilliseconds = 10;
    // Each step lays out a hundredth of the document, and at least this many characters.
    static constexpr int kSmallestStride = 2000;

    explicit TextLayoutPacer(QTextEdit* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Slice();

    QTextEdit* view_;
    QTimer tick_;
    bool stalled_ = false;
};
