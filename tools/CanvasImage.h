#pragma once

#include "CoverageCanvas.h"

#include <QImage>
#include <string>

// A canvas's pixels as a Qt image with an alpha channel, each covered share rounded to 0..255.
QImage ToImage(const CoverageCanvas& canvas);

// Throws std::runtime_error when the file cannot be written.
void SavePng(const QImage& image, const std::string& path);
