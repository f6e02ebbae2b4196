#include "platform/widgets/SpinEdit.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QValidator>
#include <algorithm>
#include <charconv>
#include <limits>

namespace {

// An optional sign, then decimal digits and nothing else: no blanks, no separators, no fraction.
// Digits too many for 64 bits still count as a number, one beyond the 32-bit range.
bool ParseInteger(const QString& text, std::int64_t& value) {
    const QByteArray latin = text.toLatin1();
    const char* first = latin.constData();
    const char* last = first + latin.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) {
        negative = *first == '-';
        ++first;
    }
    if (first == last) return false;
    for (const char* c = first; c != last; ++c) {
        if (*c < '0' || *c > '9') return false;
    }
    std::int64_t magnitude = 0;
    const auto [end, error] = std::from_chars(first, last, magnitude, 10);
    if (error != std::errc() || magnitude > std::int64_t{1} << 32) magnitude = std::int64_t{1} << 32;
    value = negative ? -magnitude : magnitude;
    return true;
}

bool FitsInt(std::int64_t value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

// Ctrl with a key is a shortcut (copy, paste, select all); Ctrl+Alt is AltGr typing a character.
bool IsShortcut(const QKeyEvent& key) {
    const Qt::KeyboardModifiers held = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::ControlModifier || held == (Qt::ControlModifier | Qt::MetaModifier);
}

bool IsNumberCharacter(QChar c) { return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-'; }

// What a typed key may put in: control characters (Backspace, Tab, Escape, Delete) edit or move;
// of the printable ones only what can be part of a number, or the locale's decimal separator.
bool AcceptsKeyText(const QString& text, const QLocale& locale) {
    if (text == locale.decimalPoint()) return true;
    for (QChar c : text) {
        if (c.isPrint() && !IsNumberCharacter(c)) return false;
    }
    return true;
}

// Everything that inserts text into the box (a paste, a drop, an input method, a middle click)
// goes through the edit box's validator: text with a character that typing refuses is taken
// back, and the field beeps. Control characters are refused here, since as keys they insert
// nothing.
class TypedCharacters : public QValidator {
public:
    explicit TypedCharacters(const TSpinEdit* field) : QValidator(nullptr), field_(field) {}

    State validate(QString& input, int&) const override { return field_->AcceptsInput(input) ? Acceptable : Invalid; }

private:
    const TSpinEdit* field_;
};

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(QStringLiteral("0"), this)),
      upButton_(MakeButton(Qt::UpArrow, QStringLiteral("Больше"), +1)),
      downButton_(MakeButton(Qt::DownArrow, QStringLiteral("Меньше"), -1)),
      repeatTimer_(new QTimer(this)) {
    edit_->setObjectName(QStringLiteral("Edit"));
    edit_->setTextMargins(0, 0, kButtonWidth, 0);
    auto* validator = new TypedCharacters(this);
    validator->setParent(edit_);
    edit_->setValidator(validator);
    edit_->installEventFilter(this);
    // The field holds the focus; the edit box only shows it and its caret.
    edit_->setFocusProxy(this);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_KeyCompression, false);
    upButton_->raise();
    downButton_->raise();
    connect(edit_, &QLineEdit::inputRejected, this, &TSpinEdit::Refuse);
    connect(edit_, &QLineEdit::textChanged, this, &TSpinEdit::TextChanged);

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
    std::int64_t value = 0;
    return ParseInteger(edit_->text(), value) && FitsInt(value) ? static_cast<int>(value) : minValue_;
}

void TSpinEdit::setValue(int value) { edit_->setText(QString::number(CheckValue(value))); }

bool TSpinEdit::AcceptsInput(const QString& text) const {
    const QString point = edit_->locale().decimalPoint();
    for (QChar c : text) {
        if (!IsNumberCharacter(c) && point != c) return false;
    }
    return true;
}

void TSpinEdit::ReplaceText(int start, int end, const QString& text) {
    const int length = int(edit_->text().size());
    start = std::clamp(start, 0, length);
    end = std::clamp(end, start, length);
    edit_->setSelection(start, end - start);
    if (end == start) edit_->setCursorPosition(start);
    edit_->insert(text);  // through the validator, which refuses what typing would
}

QSize TSpinEdit::sizeHint() const { return edit_->sizeHint(); }

QVariant TSpinEdit::inputMethodQuery(Qt::InputMethodQuery query) const { return edit_->inputMethodQuery(query); }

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

// A number, however long, is kept within the bounds (within the 32-bit range when there are
// none); text that is no number at all becomes MinValue.
int TSpinEdit::ValueShownOnLeaving() const {
    std::int64_t value = 0;
    return ParseInteger(edit_->text(), value) ? CheckValue(value) : minValue_;
}

void TSpinEdit::Step(int delta) { edit_->setText(QString::number(CheckValue(std::int64_t{Value()} + delta))); }

void TSpinEdit::StartRepeat(int delta) {
    Step(delta);
    repeatDelta_ = delta;
    repeatTimer_->start(kRepeatDelayMs);
}

void TSpinEdit::RepeatStep() {
    repeatTimer_->setInterval(kRepeatIntervalMs);
    Step(repeatDelta_);
}

void TSpinEdit::StopRepeat() { repeatTimer_->stop(); }

void TSpinEdit::Refuse() {
    QApplication::beep();
    emit InputRefused();
}

void TSpinEdit::TextChanged() {
    const int value = Value();
    if (value == lastValue_) return;
    lastValue_ = value;
    emit ValueChanged(value);
    // Only with a screen reader listening: announcing builds the field's accessible object, which
    // without one would cost every start-up for nothing.
    if (!QAccessible::isActive()) return;
    QAccessibleValueChangeEvent changed(this, value);
    QAccessible::updateAccessibility(&changed);
}

// True when the field has dealt with the key and the edit box must not see it.
bool TSpinEdit::FilterKey(const QKeyEvent& key) {
    switch (key.key()) {
    case Qt::Key_Up: Step(+1); return true;
    case Qt::Key_Down: Step(-1); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: Refuse(); return true;
    default: break;
    }
    if (IsShortcut(key) || AcceptsKeyText(key.text(), edit_->locale())) return false;
    Refuse();
    return true;
}

// The edit box never holds the focus itself, but keys sent straight to it pass the filter too.
bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress && edit_->isEnabled() &&
        FilterKey(static_cast<const QKeyEvent&>(*event))) {
        event->accept();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Shortcuts the edit box takes for itself (copy, paste, undo) stay with it.
bool TSpinEdit::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) return edit_->event(event);
    return QWidget::event(event);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
    if (FilterKey(*event)) {
        event->accept();
        return;
    }
    edit_->event(event);
}

void TSpinEdit::keyReleaseEvent(QKeyEvent* event) { edit_->event(event); }

void TSpinEdit::inputMethodEvent(QInputMethodEvent* event) { edit_->event(event); }

void TSpinEdit::focusInEvent(QFocusEvent* event) {
    edit_->event(event);
    QWidget::focusInEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent* event) {
    // Only a move to another control of the window counts: switching to another window or opening
    // a menu leaves the caret and the text where they are. Otherwise the field shows from now on
    // the value it reads as, so a roll bets what the player sees.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
        const QString shown = QString::number(ValueShownOnLeaving());
        std::int64_t typed = 0;
        if (!ParseInteger(edit_->text(), typed) || typed != ValueShownOnLeaving()) edit_->setText(shown);
    }
    edit_->event(event);
    QWidget::focusOutEvent(event);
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
