#pragma once

#include "platform/widgets/Image.h"

#include <QAccessibleWidget>

// The picture control as a screen reader meets it: an image, named by the window after what it
// shows, with the size of its picture.
class TImageAccessible : public QAccessibleWidget, public QAccessibleImageInterface {
public:
    explicit TImageAccessible(TImage* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ImageInterface) return static_cast<QAccessibleImageInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString imageDescription() const override { return text(QAccessible::Name); }
    QSize imageSize() const override {
        const TPicture* picture = static_cast<const TImage*>(widget())->Picture();
        return {picture->Width(), picture->Height()};
    }
    QPoint imagePosition() const override { return rect().topLeft(); }
};
