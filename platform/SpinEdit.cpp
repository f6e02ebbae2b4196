#include "platform/SpinEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <charconv>
#include <limits>

namespace {

// An optional sign, then decimal digits and nothing else: no blanks, no separators, no fraction.
bool ParseInteger(const QString& text, int& value) {
    const QByteArray latin = text.toLatin1();
    const char* first = latin.constData();
    const char* last = first + latin.size();
    // from_chars takes a minus but no plus, and must not see a second sign after the plus.
    if (first != last && *first == '+') {
        ++first;
        if (first == last || *first < '0' || *first > '9') return false;
    }
    const auto [end, error] = std::from_chars(first, last, value, 10);
    return error == std::errc() && end == last && first != last;
}

// Ctrl with a key is a shortcut (copy, paste, select all); Ctrl+Alt is AltGr typing a character.
bool IsShortcut(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held =
        key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::MetaModifier);
}

// Control characters (Backspace, Tab, Escape, Delete) edit or move; of the printable ones only
// what can be part of a number gets in.
bool AcceptsCharacter(QChar c) {
    if (!c.isPrint()) return true;
    return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
}

bool AcceptsText(const QString& text, const QLocale& locale) {
    if (text == locale.decimalPoint()) return true;
    for (QChar c : text) {
        if (!AcceptsCharacter(c)) return false;
    }
    return true;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(QStringLiteral("0"), this)),
      upButton_(MakeButton(Qt::UpArrow, QStringLiteral("Больше"), +1)),
      downButton_(MakeButton(Qt::DownArrow, QStringLiteral("Меньше"), -1)),
      repeatTimer_(new QTimer(this)) {
    edit_->setObjectName(QStringLiteral("Edit"));
    edit_->setTextMargins(0, 0, kButtonWidth, 0);
    edit_->installEventFilter(this);
    upButton_->raise();
    downButton_->raise();
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(edit_);

    repeatTimer_->setObjectName(QStringLiteral("RepeatTimer"));
    connect(repeatTimer_, &QTimer::timeout, this, &TSpinEdit::RepeatStep);
}

QToolButton* TSpinEdit::MakeButton(Qt::ArrowType arrow, const QString& name, int delta) {
    auto* button = new QToolButton(this);
    button->setObjectName(arrow == Qt::UpArrow ? QStringLiteral("UpButton") : QStringLiteral("DownButton"));
    button->setArrowType(arrow);
    button->setAccessibleName(name);
    // Tab never stops on a button; a click on one still puts the caret in this field (the field
    // takes click focus for it), so leaving another field pulls that one into range.
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QToolButton::pressed, this, [this, delta] { StartRepeat(delta); });
    connect(button, &QToolButton::released, this, &TSpinEdit::StopRepeat);
    return button;
}

int TSpinEdit::Value() const {
    int value = 0;
    return ParseInteger(edit_->text(), value) ? value : minValue_;
}

void TSpinEdit::setValue(int value) {
    edit_->setText(QString::number(CheckValue(value)));
}

void TSpinEdit::setAccessibleName(const QString& name) {
    QWidget::setAccessibleName(name);
    edit_->setAccessibleName(name);
}

QSize TSpinEdit::sizeHint() const {
    return edit_->sizeHint();
}

// The lower bound is tested first, so even crossed bounds (MinValue above MaxValue) give one
// definite answer. Without bounds a step still saturates instead of wrapping around.
int TSpinEdit::CheckValue(std::int64_t value) const {
    if (minValue_ != maxValue_) {
        if (value < minValue_) return minValue_;
        if (value > maxValue_) return maxValue_;
    }
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

void TSpinEdit::Step(int delta) {
    edit_->setText(QString::number(CheckValue(std::int64_t{Value()} + delta)));
}

void TSpinEdit::StartRepeat(int delta) {
    Step(delta);
    repeatDelta_ = delta;
    repeatTimer_->start(kRepeatDelayMs);
}

void TSpinEdit::RepeatStep() {
    repeatTimer_->setInterval(kRepeatIntervalMs);
    Step(repeatDelta_);
}

void TSpinEdit::StopRepeat() {
    repeatTimer_->stop();
}

void TSpinEdit::Refuse() {
    QApplication::beep();
    emit InputRefused();
}

// True when the field has dealt with the key and the edit box must not see it.
bool TSpinEdit::FilterKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Up:
        Step(+1);
        return true;
    case Qt::Key_Down:
        Step(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        Refuse();
        return true;
    default:
        break;
    }
    if (IsShortcut(key) || AcceptsText(key.text(), edit_->locale())) return false;
    Refuse();
    return true;
}

void TSpinEdit::PullIntoRange() {
    const int value = Value();
    if (CheckValue(value) != value) setValue(value);
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_) {
        // Filters see events before Qt drops the input of a disabled control.
        if (event->type() == QEvent::KeyPress && edit_->isEnabled())
            return FilterKey(static_cast<const QKeyEvent&>(*event));
        if (event->type() == QEvent::FocusOut) {
            // Only a move to another control of the window counts: switching to another window
            // or opening a menu leaves the caret where it is.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) PullIntoRange();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TSpinEdit::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    edit_->setGeometry(rect());
    const int frame = edit_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit_);
    const QRect inner = rect().adjusted(frame, frame, -frame, -frame);
    const int left = inner.right() + 1 - kButtonWidth;
    const int upperHeight = inner.height() / 2;
    upButton_->setGeometry(left, inner.top(), kButtonWidth, upperHeight);
    downButton_->setGeometry(left, inner.top() + upperHeight, kButtonWidth, inner.height() - upperHeight);
}
