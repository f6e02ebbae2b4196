#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QString>

// A label whose caption is kept exactly as written, so that it can be read back and extended.
// A carriage return in the caption (alone or before a line feed) is shown as a line break, and
// the caption is always plain text, never markup. Set the caption through setCaption
// (or the Caption property in a layout), not through QLabel::setText, which bypasses it.
class TLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)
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
    // with word wrap only the height follows, the width stays. While the label is hidden it keeps its
    // size and fits once, as it is shown: a window built from its layout sets fonts and captions one
    // by one, and measuring text creates the font's engine, which windows never opened need not pay.
    bool AutoSize() const { return autoSize_; }
    void setAutoSize(bool autoSize);

    // The width the label has taken for its text and font; a hidden label sized to its text fits first.
    int Width();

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
    void Fit();
    void FollowParent();
    void WatchParent();

    QString caption_;
    QColor color_;
    bool autoSize_ = false;
    bool link_ = false;
    TAlign align_ = alNone;
    QPointer<QWidget> watchedParent_;
    bool fitPending_ = false;
};
