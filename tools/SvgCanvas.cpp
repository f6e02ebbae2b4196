/*
 * Turns painted shapes into SVG text using their outlines alone, not their point tests. Paint
 * appends path elements to paths_, and Document wraps what has gathered so far, so the drawing
 * must be painted first.
 */
#include "SvgCanvas.h"

#include <cmath>
#include <cstdio>

void SvgCanvas::Paint(const Shape& shape, Rgba colour) {
    char fill[48];
    // Channels run from 0 to 255 and are rounded: 127.6 becomes 128, written 80. Alpha runs from 0
    // to 1.
    std::snprintf(fill, sizeof fill, "#%02x%02x%02x", static_cast<unsigned>(std::lround(colour.red)),
                  static_cast<unsigned>(std::lround(colour.green)), static_cast<unsigned>(std::lround(colour.blue)));
    std::string opacity;
    if (colour.alpha < 1) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, " fill-opacity=\"%.3f\"", colour.alpha);
        opacity = buffer;
    }
    for (const std::string& outline : shape.outlines) {
        paths_ += "  <path fill=\"" + std::string(fill) + "\"" + opacity + " d=\"" + outline + "\"/>\n";
    }
}

std::string SvgCanvas::Document(int pixels) const {
    const std::string size = std::to_string(pixels), units = std::to_string(std::lround(designSize_));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
           size + "\" height=\"" + size + "\" viewBox=\"0 0 " + units + " " + units + "\">\n" + paths_ + "</svg>\n";
}
