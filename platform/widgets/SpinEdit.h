#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QKeyEvent;
class QLineEdit;
class QTimer;
class QToolButton;

// The spin field: an edit box with a pair of small up and down buttons inside its right edge.
// Unlike QSpinBox it keeps whatever text the player typed, out of range or not: the bounds are
// applied only when the field steps, when a value is written and when the focus leaves it, and
// only while MinValue and MaxValue differ. Text that is not an integer reads as MinValue.
//
// The field itself holds the focus and hands keys and input to its edit box (as QAbstractSpinBox
// does), so a screen reader meets one spin button with a value, a minimum and a maximum.
// Everything that puts text into the box (keys, paste, drop, input methods, a screen reader)
// passes the same filter; when the focus leaves the field its text becomes the value it reads as.
class TSpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int Value READ Value WRITE setValue)

public:
    // Holding a step button steps at once, again after the delay and then at every interval.
    static constexpr int kRepeatDelayMs = 400;
    static constexpr int kRepeatIntervalMs = 100;
    static constexpr int kButtonWidth = 15;

    explicit TSpinEdit(QWidget* parent = nullptr);

    // Setters are spelt as Qt's are (set + the property name), because that is the call the layout
    // compiler writes for a property given in a .ui file.
    int MinValue() const { return minValue_; }
    int MaxValue() const { return maxValue_; }
    // Neither bound rewrites the text already in the field.
    void setMinValue(int value) { minValue_ = value; }
    void setMaxValue(int value) { maxValue_ = value; }

    int Value() const;
    void setValue(int value);

    // One step of the arrow keys and buttons: Value plus delta, within the bounds.
    void Step(int delta);

    // Whether text may go into the box: the characters that typing accepts, and only those.
    bool AcceptsInput(const QString& text) const;
    // Puts text in place of the characters from start to end as typing would: text that typing
    // refuses is refused with a beep and changes nothing.
    void ReplaceText(int start, int end, const QString& text);

    QLineEdit* Edit() const { return edit_; }

    QSize sizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    // Input the field does not accept was offered; the field has beeped.
    void InputRefused();
    // The value the text reads as has changed.
    void ValueChanged(int value);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int CheckValue(std::int64_t value) const;
    int ValueShownOnLeaving() const;
    void StartRepeat(int delta);
    void RepeatStep();
    void StopRepeat();
    bool FilterKey(const QKeyEvent& key);
    void Refuse();
    void TextChanged();
    QToolButton* MakeButton(Qt::ArrowType arrow, const QString& name, int delta);

    QLineEdit* edit_;
    QToolButton* upButton_;
    QToolButton* downButton_;
    QTimer* repeatTimer_;
    int repeatDelta_ = 0;
    int minValue_ = 0;
    int maxValue_ = 0;
    int lastValue_ = 0;
};
