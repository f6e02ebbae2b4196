#pragma once

#include <QProxyStyle>

// The program's style: the one Qt chose for the desktop, except that the arrow of a menu bar's
// overflow button is made when it is first drawn. Every menu bar makes that button with its arrow,
// and Qt reads the arrow's pictures without naming their format, which loads every image format
// plugin to ask whether it knows them; the button shows only when the window is too narrow for its
// menu, and the program reads its own pictures without Qt's plugins.
class ApplicationStyle : public QProxyStyle {
public:
    // Takes `base` over; the application's own style (QApplication::style()) is the one to give.
    explicit ApplicationStyle(QStyle* base) : QProxyStyle(base) {}

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const override;
};
