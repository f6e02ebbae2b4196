#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QTextEdit;

// Lays a text view's document out one step a turn of the event loop. A step lays out up to the
// paragraph kStride characters on and on to the layout's next resting point, some 2,000 pixels of text,
// a millisecond or two: whatever waits meanwhile (a key, a paint, each of the dozens of questions a
// screen reader asks to read a window) waits for one step at most. What the view shows is the same: the
// same layout does the work, only in smaller pieces. It paces the document the view has when it is made.
//
// Why it takes over the layout's own timers and reports the size for it: Qt's background layout doubles
// its slice up to 200,000 characters and has no public way to bound it, and it tells the view the
// document's size only when it is done, so the scroll bar stands still meanwhile. What a player meets,
// with the pacer / without it, on X11 (Xvfb) with the largest help files, 50 MB of Cyrillic rich text
// and a 16 MB line without spaces: a screen reader's walk of the Help window while the text is laid out
// (tests/bench/accessible_walk.py) 0.03-0.09 s / up to 0.9-1.5 s, and 0.02-0.16 s / up to 0.3-0.7 s;
// the longest stop of the event loop while laying out (`bench_help_window FILE` with
// QT_QPA_PLATFORM=xcb, under xvfb-run) 4-11 / 41-68 ms and 4-15 / 30-50 ms. The stops alone would not
// need it any more, since the reader breaks runs without a space; the walks do.
class TextLayoutPacer : public QObject {
public:
    // Each step lays out up to the paragraph this many characters on: one paragraph when they are
    // long (a paragraph is laid out whole, and has at most 10,000 characters), more when short.
    static constexpr int kStride = 2000;
    // The size laid out so far goes to the view this often while the layout goes on, and at its end.
    static constexpr int kReportMilliseconds = 100;

    explicit TextLayoutPacer(QTextEdit* view);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Slice();

    QTextEdit* view_;
    QTimer tick_;
    QElapsedTimer sinceReport_;
    bool stalled_ = false;
};
