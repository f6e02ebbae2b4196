/*
 * Presents a spin field to Qt's accessibility as a single control, answering from two sources.
 * Numbers, bounds and steps come from the field itself, while characters, cursor and selection are
 * passed on to the text interface of its inner edit box. Writes to the value or the text go
 * through the field and are dropped while it is disabled. No copy of the field's state is kept
 * here, so each answer is read from the widgets at the time of the call.
 */
#include "platform/accessibility/SpinEditAccessible.h"

#include "platform/widgets/SpinEdit.h"

#include <QLineEdit>

TSpinEditAccessible::TSpinEditAccessible(TSpinEdit* field) : QAccessibleWidget(field, QAccessible::SpinBox) {
    // The signal is named by a string that Qt looks up at run time, so renaming the signal or
    // changing its argument breaks this without a compile error.
    addControllingSignal(QStringLiteral("ValueChanged(int)"));
}

TSpinEdit* TSpinEditAccessible::Field() const { return static_cast<TSpinEdit*>(widget()); }

// Looked up on each call rather than stored, so no pointer to the edit box's interface can go
// stale here. Callers must check for null, which covers both a missing interface and one without
// text.
QAccessibleTextInterface* TSpinEditAccessible::EditText() const {
    QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(Field()->Edit());
    return edit ? edit->textInterface() : nullptr;
}

void* TSpinEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    switch (type) {
    // The result travels as a void pointer that the caller casts straight back to the interface
    // type. Each base has its own address within this object, so the cast to the exact base must
    // come first; returning plain "this" would give a wrong address.
    case QAccessible::ValueInterface: return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface: return static_cast<QAccessibleEditableTextInterface*>(this);
    default: return QAccessibleWidget::interface_cast(type);
    }
}

QString TSpinEditAccessible::text(QAccessible::Text type) const {
    // The value as text is what the edit box shows, whereas currentValue() asks the field for its
    // number.
    if (type == QAccessible::Value) return Field()->Edit()->text();
    return QAccessibleWidget::text(type);
}

QAccessible::State TSpinEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = Field()->isEnabled();
    return state;
}

QVariant TSpinEditAccessible::currentValue() const { return Field()->Value(); }

void TSpinEditAccessible::setCurrentValue(const QVariant& value) {
    // toInt() gives 0 for a variant that cannot be converted, and that 0 is passed on like any
    // other number.
    if (Field()->isEnabled()) Field()->setValue(value.toInt());
}

QVariant TSpinEditAccessible::maximumValue() const { return Field()->MaxValue(); }

QVariant TSpinEditAccessible::minimumValue() const { return Field()->MinValue(); }

QVariant TSpinEditAccessible::minimumStepSize() const { return 1; }

QStringList TSpinEditAccessible::actionNames() const {
    QStringList names = QAccessibleWidget::actionNames();
    // Offered only while enabled, and doAction() checks again, because the field may be disabled
    // after a client has read this list.
    if (Field()->isEnabled()) names << increaseAction() << decreaseAction();
    return names;
}

void TSpinEditAccessible::doAction(const QString& actionName) {
    // Stands before the comparison of names, so the base class's actions are refused on a disabled
    // field too.
    if (!Field()->isEnabled()) return;
    if (actionName == increaseAction()) Field()->Step(+1);
    else if (actionName == decreaseAction()) Field()->Step(-1);
    else QAccessibleWidget::doAction(actionName);
}

// Without the edit box's text interface (another factory may hand out one without it) the field
// reads as empty text with the cursor at its start, and changes to the selection do nothing.
void TSpinEditAccessible::addSelection(int startOffset, int endOffset) {
    if (QAccessibleTextInterface* edit = EditText()) edit->addSelection(startOffset, endOffset);
}

QString TSpinEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    // The edit box fills in both offsets itself; without it they are set to an empty range at the
    // offset asked about, so the caller never reads them unset.
    if (QAccessibleTextInterface* edit = EditText()) return edit->attributes(offset, startOffset, endOffset);
    *startOffset = *endOffset = offset;
    return {};
}

int TSpinEditAccessible::cursorPosition() const {
    const QAccessibleTextInterface* edit = EditText();
    return edit ? edit->cursorPosition() : 0;
}

QRect TSpinEditAccessible::characterRect(int offset) const {
    const QAccessibleTextInterface* edit = EditText();
    return edit ? edit->characterRect(offset) : QRect();
}

int TSpinEditAccessible::selectionCount() const {
    const QAccessibleTextInterface* edit = EditText();
    return edit ? edit->selectionCount() : 0;
}

int TSpinEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QAccessibleTextInterface* edit = EditText();
    // -1 means no character at that point, since 0 would be a real offset.
    return edit ? edit->offsetAtPoint(point) : -1;
}

void TSpinEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    // The return also skips the fallback below, which would overwrite the offsets just filled in.
    if (QAccessibleTextInterface* edit = EditText()) return edit->selection(selectionIndex, startOffset, endOffset);
    *startOffset = *endOffset = 0;
}

QString TSpinEditAccessible::text(int startOffset, int endOffset) const {
    const QAccessibleTextInterface* edit = EditText();
    return edit ? edit->text(startOffset, endOffset) : QString();
}

int TSpinEditAccessible::characterCount() const {
    const QAccessibleTextInterface* edit = EditText();
    return edit ? edit->characterCount() : 0;
}

void TSpinEditAccessible::removeSelection(int selectionIndex) {
    if (QAccessibleTextInterface* edit = EditText()) edit->removeSelection(selectionIndex);
}

void TSpinEditAccessible::setCursorPosition(int position) {
    if (QAccessibleTextInterface* edit = EditText()) edit->setCursorPosition(position);
}

void TSpinEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (QAccessibleTextInterface* edit = EditText()) edit->setSelection(selectionIndex, startOffset, endOffset);
}

void TSpinEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    if (QAccessibleTextInterface* edit = EditText()) edit->scrollToSubstring(startIndex, endIndex);
}

// With "1234" in the box, deleteText(1, 3) asks for characters 1 and 2 to be replaced by nothing,
// which leaves "14" if the field accepts it.
void TSpinEditAccessible::deleteText(int startOffset, int endOffset) { replaceText(startOffset, endOffset, {}); }

// An empty range replaces nothing: insertText(2, "5") puts the 5 in front of the character at
// offset 2.
void TSpinEditAccessible::insertText(int offset, const QString& text) { replaceText(offset, offset, text); }

void TSpinEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    // All three editing calls end here, so this one check covers them. The change goes to the
    // field and not to the edit box's own interface, which would bypass the field's filter.
    if (Field()->isEnabled()) Field()->ReplaceText(startOffset, endOffset, text);
}
