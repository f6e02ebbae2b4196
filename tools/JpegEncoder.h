#pragma once

#include <QImage>
#include <cstdint>
#include <vector>

// A baseline JFIF JPEG (three components, YCbCr) of the image, through libjpeg's compression
// interface. Throws std::runtime_error when libjpeg reports an error.
std::vector<uint8_t> EncodeJpeg(const QImage& image, int quality);
