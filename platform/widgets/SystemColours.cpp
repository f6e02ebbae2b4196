/*
 * Builds one palette by setting the same table of roles for the active, inactive and disabled
 * groups, so a window keeps its colours when it loses the focus and only the text of disabled
 * controls differs.
 */
#include "platform/widgets/SystemColours.h"

using namespace SystemColours;

QPalette ClassicPalette() {
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Only WindowText, ButtonText and Text depend on this: in the disabled group they turn
        // from black to clGrayText (0x6D in each channel), while backgrounds, bevels and the
        // highlight stay as they are in the other groups.
        const bool disabled = group == QPalette::Disabled;
        const struct {
            QPalette::ColorRole role;
            QColor colour;
        } roles[] = {
            {QPalette::Window, clBtnFace},
            {QPalette::WindowText, disabled ? clGrayText : clWindowText},
            {QPalette::Button, clBtnFace},
            {QPalette::ButtonText, disabled ? clGrayText : clBtnText},
            {QPalette::Base, clWindow},
            {QPalette::AlternateBase, clBtnFace},
            {QPalette::Text, disabled ? clGrayText : clWindowText},
            {QPalette::PlaceholderText, clGrayText},
            {QPalette::BrightText, clBtnHighlight},
            {QPalette::Light, clBtnHighlight},
            {QPalette::Midlight, cl3DLight},
            {QPalette::Mid, clBtnShadow},
            {QPalette::Dark, clBtnShadow},
            {QPalette::Shadow, cl3DDkShadow},
            {QPalette::Highlight, clHighlight},
            {QPalette::HighlightedText, clHighlightText},
            {QPalette::Link, clHotLight},
            {QPalette::LinkVisited, clHotLight},
            {QPalette::ToolTipBase, clInfoBk},
            {QPalette::ToolTipText, clInfoText},
        };
        for (const auto& [role, colour] : roles) palette.setColor(group, role, colour);
    }
    return palette;
}
