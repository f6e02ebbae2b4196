#include "platform/application/ApplicationStyle.h"

#include "platform/application/DeferredIcon.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

QIcon ApplicationStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const {
    const bool overflowArrow = icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton;
    // An option lives only as long as the call: an icon asked for with one is made at once.
    if (!overflowArrow || option) return QProxyStyle::standardIcon(icon, option, widget);
    return DeferredIcon([base = QPointer<QStyle>(baseStyle()), icon, asker = QPointer<const QWidget>(widget)] {
        // Once this style has been replaced, the arrow is the application's new style's.
        QStyle* style = base ? base.data() : QApplication::style();
        return style->standardIcon(icon, nullptr, asker);
    });
}
