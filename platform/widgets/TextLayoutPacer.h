#pragma once

#include <QObject>
#include <QTimer>

class QTextEdit;

// Why it takes over the layout's own timers and reports the size for it: Qt's background layout doubles
// its slice up to 200,000 characters (most of a second of a long help file) and has no public way to
// bound it; slices laid ahead of it through public calls alone left Qt's own slices, and the stalls, in.
//
// Lays a text view's document out in slices of bounded time between events: steps of about a
// paragraph, yielding after kSliceMilliseconds. What the view shows is the same: the same
// layout does the work, only in smaller pieces. It paces the document the view has when it is made.
class TextLayoutPacer : public QObject {
public:
    static constexpr int kSliceMilliseconds = 10;
    // Each step lays out up to the paragraph this many characters on: one paragraph when they are
    // long (a paragraph is laid out whole, and has at most 10,000 characters), more when short.
    static constexpr int kStride = 2000;

    explicit TextLayoutPacer(QTextEdit* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Slice();

    QTextEdit* view_;
    QTimer tick_;
    bool stalled_ = false;
};
