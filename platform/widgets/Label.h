#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>

#include <vector>

// A label whose caption is kept exactly as written, so that it can be read back and extended.
// A carriage return in the caption (alone or before a line feed) is shown as a line break, and
// the caption is always plain text, never markup. Set the caption through setCaption
// (or the Caption property in a layout), not through QLabel::setText, which bypasses it.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
    Q_PROPERTY(bool FitWhenShown READ FitWhenShown WRITE setFitWhenShown)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(TAlign Align READ Align WRITE setAlign)
    Q_PROPERTY(bool Link READ Link WRITE setLink)

public:
    // alTop and alBottom keep the label against that edge of its parent, across its full width,
    // at its own height, as the parent is resized.
    enum TAlign { alNone, alTop, alBottom };
    Q_ENUM(TAlign)

    explicit TLabel(QWidget* parent = nullptr);

    const QString& Caption() const { return caption_; }
    // Setters are spelt as Qt's are (set + the property name), because that is the call the layout
    // compiler writes for a property given in a .ui file.
    void setCaption(const QString& caption);

    // Sized to its text: the label takes the size of its text whenever the text or font changes;
    // with word wrap only the height follows, the width stays.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

    // A hidden label sized to its text measures a new caption only when it is next shown, and keeps
    // its size until then; its text changes at once. For windows built hidden at start-up that may
    // never be opened: measuring text in a font creates that font's engine (a fontconfig match each).
    bool FitWhenShown() const { return fitWhenShown_; }
    void setFitWhenShown(bool fitWhenShown);

    // An invalid colour (the default) lets the parent show through; any other fills the label.
    QColor Color() const { return color_; }
    void setColor(const QColor& color);

    TAlign Align() const { return align_; }
    void setAlign(TAlign align);

    // A link: Tab stops on it, Enter or Space clicks it as the mouse does, and a screen reader
    // meets it as a link. Set it before the label is first shown.
    bool Link() const { return link_; }
    void setLink(bool link);

    // The caption as it is drawn: every CR LF pair and every lone CR becomes a line feed.
    static QString DisplayText(const QString& caption);

    // While a batch lives (on this thread), labels that size themselves to their text wait, and each
    // fits once, with its final font and caption, when the batch ends. A window built from its layout
    // sets a label's font and caption several times over, and measuring the text with each font
    // would create a font engine for every passing font (a fontconfig match each).
    class FitBatch {
    public:
        FitBatch();
        ~FitBatch();
        FitBatch(const FitBatch&) = delete;
        FitBatch& operator=(const FitBatch&) = delete;

    private:
        friend class TLabel;
        static thread_local FitBatch* current_;
        FitBatch* outer_;
        std::vector<QPointer<TLabel>> waiting_;
    };

signals:
    // A left-button click released over the label, or Enter or Space on a focused link.
    void Click();

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitToText();
    void FitNow();
    void FollowParent();
    void WatchParent();

    QString caption_;
    QColor color_;
    bool autoSize_ = false;
    bool link_ = false;
    TAlign align_ = alNone;
    QPointer<QWidget> watchedParent_;
    bool fitWaiting_ = false;
    bool fitWhenShown_ = false;
    bool fitPendingShow_ = false;
};
