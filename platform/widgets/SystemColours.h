#pragma once

#include <QColor>
#include <QPalette>

// The component library's system colours, as Windows gives them by default (its colour scheme since
// Vista): the windows are laid out in them, so they are the same on every desktop. A desktop theme's
// own colours would put the layout's fixed ones (a blue link, a green table) on backgrounds they were
// never meant for, such as a dark theme's dark grey.
namespace SystemColours {
inline const QColor clBtnFace(0xF0, 0xF0, 0xF0);  // windows and buttons
inline const QColor clBtnText(0x00, 0x00, 0x00);
inline const QColor clWindow(0xFF, 0xFF, 0xFF);  // edit fields and text views
inline const QColor clWindowText(0x00, 0x00, 0x00);
inline const QColor clGrayText(0x6D, 0x6D, 0x6D);  // the text of disabled controls
inline const QColor clHighlight(0x00, 0x78, 0xD7);
inline const QColor clHighlightText(0xFF, 0xFF, 0xFF);
inline const QColor clBtnHighlight(0xFF, 0xFF, 0xFF);  // the bevels of buttons and frames, lightest first
inline const QColor cl3DLight(0xE3, 0xE3, 0xE3);
inline const QColor clBtnShadow(0xA0, 0xA0, 0xA0);
inline const QColor cl3DDkShadow(0x69, 0x69, 0x69);
inline const QColor clInfoBk(0xFF, 0xFF, 0xE1);  // tool tips
inline const QColor clInfoText(0x00, 0x00, 0x00);
inline const QColor clHotLight(0x00, 0x66, 0xCC);  // links
}  // namespace SystemColours

// Qt's palette made of those colours, every role of every group set, so that a widget given it
// takes nothing from the application's palette.
QPalette ClassicPalette();
