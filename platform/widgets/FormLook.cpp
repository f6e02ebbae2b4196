#include "platform/widgets/FormLook.h"

#include "platform/widgets/SystemColours.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

// Paints the background under the widget's own painting. A palette would hand the colour on to the
// child controls, whose frames and bevels are drawn from the window colour.
class BackgroundFill : public QObject {
public:
    BackgroundFill(QWidget* widget, const QColor& colour) : QObject(widget), colour_(colour) {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            auto* widget = static_cast<QWidget*>(watched);
            QPainter(widget).fillRect(static_cast<QPaintEvent*>(event)->rect(), colour_);
        }
        return false;
    }

private:
    QColor colour_;
};

void ApplyFontPixelSize(QWidget* widget, int pixelSize) {
    QFont font = widget->font();
    font.setPixelSize(pixelSize);
    widget->setFont(font);
}

void ApplyFontColor(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

void ApplyLook(QWidget* widget) {
    if (const QVariant size = widget->property("fontPixelSize"); size.isValid())
        ApplyFontPixelSize(widget, size.toInt());
    if (const QVariant colour = widget->property("fontColor"); colour.isValid())
        ApplyFontColor(widget, colour.value<QColor>());
    if (const QVariant colour = widget->property("fillColor"); colour.isValid())
        new BackgroundFill(widget, colour.value<QColor>());
}

// Every attribute of the font and every colour is the window's own: none follows the application's.
void KeepOwnFontAndColours(QWidget* window) {
    QFont font = window->font();
    font.setResolveMask(QFont::AllPropertiesResolved);
    window->setFont(font);
    window->setPalette(ClassicPalette());
}

}  // namespace

void ApplyFormLook(QWidget* form) {
    // A popup menu is a window, which takes no font or colours from the widget it belongs to unless
    // told to; told before the window's own are set, it takes them as they are set.
    for (QWidget* widget : form->findChildren<QWidget*>())
        if (widget->isWindow()) widget->setAttribute(Qt::WA_WindowPropagation);
    KeepOwnFontAndColours(form);
    // Parents come before their children, so a child starts from its parent's final font.
    ApplyLook(form);
    for (QWidget* widget : form->findChildren<QWidget*>()) ApplyLook(widget);
}
