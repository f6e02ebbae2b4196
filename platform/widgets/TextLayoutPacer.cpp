#include "platform/widgets/TextLayoutPacer.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>

namespace {

// A new layout run forgets every block's lines; the run then lays blocks out in document order.
bool LaidOut(const QTextBlock& block) { return block.layout() != nullptr && block.layout()->lineCount() > 0; }

bool LayingOut(const QTextDocument& document) { return !LaidOut(document.lastBlock()); }

// The position of the first block not laid out yet: the laid-out blocks are a prefix of the document.
int LayoutFrontier(const QTextDocument& document) {
    int laidOutBefore = 0, notLaidOutFrom = document.characterCount();
    while (laidOutBefore < notLaidOutFrom) {
        const QTextBlock block = document.findBlock((laidOutBefore + notLaidOutFrom) / 2);
        if (LaidOut(block)) laidOutBefore = block.position() + block.length();
        else notLaidOutFrom = block.position();
    }
    return laidOutBefore;
}

}  // namespace

TextLayoutPacer::TextLayoutPacer(QTextEdit* view) : QObject(view), view_(view) {
    tick_.setInterval(0);
    connect(&tick_, &QTimer::timeout, this, &TextLayoutPacer::Slice);
    view_->document()->documentLayout()->installEventFilter(this);
}

// While a layout is under way, the layout's own timers (the next slice, the size notice) are taken
// over: the steps run here, and report the size so far.
bool TextLayoutPacer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Timer || watched != view_->document()->documentLayout()) return false;
    if (!LayingOut(*view_->document())) {
        stalled_ = false;
        return false;
    }
    if (stalled_) return false;
    if (!tick_.isActive()) tick_.start();
    return true;
}

void TextLayoutPacer::Slice() {
    QTextDocument& document = *view_->document();
    QAbstractTextDocumentLayout& layout = *document.documentLayout();
    const int frontier = LayoutFrontier(document);
    // Asking where a block further on lies lays out up to it, and on to the layout's next resting
    // point, at most some 2,000 pixels further down.
    const int target = std::min(frontier + kStride, document.characterCount() - 1);
    const qreal laidOutTo = layout.blockBoundingRect(document.findBlock(target)).bottom();
    if (LayoutFrontier(document) == frontier) {
        // A block that the layout leaves without lines: Qt's own background layout goes on.
        stalled_ = true;
        tick_.stop();
        return;
    }
    const bool done = !LayingOut(document);
    if (done) tick_.stop();
    // Each report moves the view's scroll bar, and each move repaints it and waits for the window
    // system: reported after every step, that took as long again as the step.
    if (done || !sinceReport_.isValid() || sinceReport_.hasExpired(kReportMilliseconds)) {
        emit layout.documentSizeChanged(QSizeF(document.textWidth(), laidOutTo));
        sinceReport_.start();
    }
}
