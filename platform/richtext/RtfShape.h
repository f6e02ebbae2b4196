#pragma once

#include <QSizeF>
#include <QString>

// A drawing shape being read (\shp, \shpgrp): the box it takes on the page, the name of the
// property whose value comes next, and how many pictures and text boxes had been shown when it
// began, so that its result (\shprslt), the picture or text that readers without shapes show
// instead, is skipped once the shape has shown its own.
struct RtfShape {
    static constexpr double kTwipsPerPixel = 15.0;
    // Property names are short words; a longer one is no name this reader acts on.
    static constexpr qsizetype kMaxPropertyName = 32;

    int left = 0, top = 0, right = 0, bottom = 0;  // twips
    bool inGroup = false;  // a shape of a group: its box is in the group's own units, not in twips
    int picturesBefore = 0;
    int textBoxesBefore = 0;
    QString propertyName;

    // The box in pixels, or an empty size when the shape gives none in twips.
    QSizeF Box() const {
        if (inGroup || right <= left || bottom <= top) return {};
        return QSizeF((double(right) - left) / kTwipsPerPixel, (double(bottom) - top) / kTwipsPerPixel);
    }
};
