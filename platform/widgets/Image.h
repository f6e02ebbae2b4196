#pragma once

#include "platform/pictures/Picture.h"

#include <QWidget>

// The picture control: shows its picture at natural size from the top-left corner, or stretched
// over the whole control when Stretch is on. Without a picture it paints nothing, so the parent's
// background shows through. The window gives it an accessible name that says what it shows.
class TImage : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Stretch READ Stretch WRITE setStretch)

public:
    explicit TImage(QWidget* parent = nullptr);

    TPicture* Picture() { return &picture_; }
    const TPicture* Picture() const { return &picture_; }

    bool Stretch() const { return stretch_; }
    void setStretch(bool stretch);

    int Width() const { return width(); }
    int Height() const { return height(); }
    void SetWidth(int width) { resize(width, height()); }
    void SetHeight(int height) { resize(width(), height); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TPicture picture_;
    bool stretch_ = false;
};
