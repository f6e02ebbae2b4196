#pragma once

#include <QImage>

// A picture buffer for a freshly decoded picture. Touching tens of megabytes of new memory page by
// page costs more than decoding into it, so a large buffer is asked for in the system's large pages
// where it has them (Linux: transparent huge pages on request). A null image when memory runs out.
QImage AllocateLargeImage(int width, int height, QImage::Format format);
