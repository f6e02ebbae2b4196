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
class TSpinEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    // Redeclared so that a name given in a layout also reaches the edit box a screen reader reads.
    Q_PROPERTY(QString accessibleName READ accessibleName WRITE setAccessibleName)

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

    void setAccessibleName(const QString& name);

    QSize sizeHint() const override;

signals:
    // A key the field does not accept was pressed; the field has beeped.
    void InputRefused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int CheckValue(std::int64_t value) const;
    void Step(int delta);
    void StartRepeat(int delta);
    void RepeatStep();
    void StopRepeat();
    bool FilterKey(const QKeyEvent& key);
    void Refuse();
    void PullIntoRange();
    QToolButton* MakeButton(Qt::ArrowType arrow, const QString& name, int delta);

    QLineEdit* edit_;
    QToolButton* upButton_;
    QToolButton* downButton_;
    QTimer* repeatTimer_;
    int repeatDelta_ = 0;
    int minValue_ = 0;
    int maxValue_ = 0;
};
