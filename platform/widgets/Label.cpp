#include "platform/widgets/Label.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    WatchParent();
}

QString TLabel::DisplayText(const QString& caption) {
    QString text = caption;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

void TLabel::setCaption(const QString& caption) {
    caption_ = caption;
    // QLabel gives any label that can take the focus a text document and lays the caption out there.
    // A caption is plain and never selectable, so a link is measured and drawn as any other label:
    // the document's lines are taller on Windows (27 against 24 pixels at the About links' font),
    // and would move the About window's width and the links' places there. A link only takes the focus.
    const Qt::FocusPolicy policy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    setText(DisplayText(caption_));
    setFocusPolicy(policy);
    if (autoSize_) FitToText();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit Click();
}

void TLabel::setLink(bool link) {
    link_ = link;
    if (link_) setFocusPolicy(Qt::TabFocus);
}

void TLabel::keyPressEvent(QKeyEvent* event) {
    const bool press = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    if (link_ && press && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        emit Click();
        return;
    }
    QLabel::keyPressEvent(event);
}

// Taking the focus needs nothing of QLabel, which would build the text document here after all.
void TLabel::focusInEvent(QFocusEvent* event) { QFrame::focusInEvent(event); }

// A label that the keyboard can reach shows where the focus is, as a button does.
void TLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = contentsRect().adjusted(1, 1, -1, -1);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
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
    if (isVisible()) Fit();
    else fitPending_ = true;  // fits as it is shown
}

int TLabel::Width() {
    if (fitPending_ && autoSize_) Fit();
    return width();
}

void TLabel::Fit() {
    fitPending_ = false;
    if (wordWrap()) resize(width(), heightForWidth(width()));
    else resize(sizeHint());
    FollowParent();
}

void TLabel::FollowParent() {
    const QWidget* parent = parentWidget();
    if (!parent || align_ == alNone) return;
    const int top = align_ == alTop ? 0 : parent->height() - height();
    setGeometry(0, top, parent->width(), height());
}

void TLabel::WatchParent() {
    if (watchedParent_) watchedParent_->removeEventFilter(this);
    watchedParent_ = parentWidget();
    if (watchedParent_) watchedParent_->installEventFilter(this);
}

bool TLabel::event(QEvent* event) {
    // Polishing needs nothing of QLabel either, which would build the text document there too.
    const bool handled = event->type() == QEvent::Polish ? QFrame::event(event) : QLabel::event(event);
    if (event->type() == QEvent::ParentChange) {
        WatchParent();
        FollowParent();
    } else if (event->type() == QEvent::FontChange && autoSize_) {
        FitToText();
    } else if (event->type() == QEvent::Show && fitPending_ && autoSize_) {
        Fit();
    }
    return handled;
}

bool TLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedParent_ && event->type() == QEvent::Resize) FollowParent();
    return QLabel::eventFilter(watched, event);
}
