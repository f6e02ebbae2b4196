/*
 * A plain-text label that keeps its caption as given but shows it with uniform line breaks, can
 * size itself to its text and can stay docked to the top or bottom of its parent. FitToText ends
 * in FollowParent, so a new size is docked again at once. Parent changes arrive through event, and
 * the parent's resizes through the filter that WatchParent installs.
 */
#include "platform/Label.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPalette>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    WatchParent();
}

QString TLabel::DisplayText(const QString& caption) {
    QString text = caption;
    // Pairs go first; otherwise the next replacement would turn each "\r\n" into two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void TLabel::setCaption(const QString& caption) {
    caption_ = caption;
    setText(DisplayText(caption));
    if (autoSize_) FitToText();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    // A press that is dragged off the label and released outside it emits no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}

void TLabel::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_) FitToText();
}

void TLabel::setColor(const QColor& color) {
    color_ = color;
    if (color_.isValid()) {
        QPalette filled = palette();
        filled.setColor(QPalette::Window, color_);
        setPalette(filled);
    }
    setAutoFillBackground(color_.isValid());
}

void TLabel::setAlign(TAlign align) {
    align_ = align;
    FollowParent();
}

void TLabel::FitToText() {
    if (wordWrap())
        resize(width(), heightForWidth(width()));
    else
        resize(sizeHint());
    FollowParent();
}

void TLabel::FollowParent() {
    const QWidget* parent = parentWidget();
    if (!parent || align_ == alNone) return;
    // Every alignment but alNone and alTop docks at the bottom: a label 20 high in a parent 200
    // high gets top 180.
    const int top = align_ == alTop ? 0 : parent->height() - height();
    setGeometry(0, top, parent->width(), height());
}

void TLabel::WatchParent() {
    if (watchedParent_) watchedParent_->removeEventFilter(this);
    watchedParent_ = parentWidget();
    if (watchedParent_) watchedParent_->installEventFilter(this);
}

bool TLabel::event(QEvent* event) {
    // QLabel goes first, so it has taken in a new font before FitToText measures the text.
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::ParentChange) {
        WatchParent();
        FollowParent();
    } else if (event->type() == QEvent::FontChange && autoSize_) {
        FitToText();
    }
    return handled;
}

bool TLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedParent_ && event->type() == QEvent::Resize) FollowParent();
    return QLabel::eventFilter(watched, event);
}
