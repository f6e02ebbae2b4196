#pragma once

class QWidget;

// The look a window takes from its layout, applied once after setupUi.
//
// The window itself keeps the font it has (the application's, as the layout was drawn in it) and
// takes the classic system colours (SystemColours.h), both in every attribute, so that nothing a
// desktop theme sets for the application later (a larger font, a dark palette) reaches its
// controls. Its popup menus, windows of their own, take both from it.
//
// Beyond that, what a layout states of a control's look beyond Qt's own properties: Qt's font
// property has no pixel height, and no property of Qt paints a background that the child controls do
// not take on. A layout gives these as dynamic properties (stdset="0"):
//   fontPixelSize (number)  the font's height in pixels, as the windows were laid out
//   fontColor     (color)   the colour of the control's text
//   fillColor     (color)   the control's background; its child controls keep their own colours
// Style sheets could say the same, but one style sheet puts every widget under it on Qt's style
// sheet style, which slows every window's creation and painting.
void ApplyFormLook(QWidget* form);
