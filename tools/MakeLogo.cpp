// Writes logo.jpg, the About window's 71 x 71 logo, into the folder given as the first argument,
// drawing the letters with the font file given as the second; beside it logo@2x.png, the same logo
// drawn at twice the density for such screens, without the losses of JPEG.
#include "CanvasImage.h"
#include "FileOutput.h"
#include "JpegEncoder.h"
#include "Logo.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

// Quality that keeps the logo at a few kilobytes without visible blocks around the letters.
constexpr int JpegQuality = 80;

QString LoadFontFamily(const QString& fontFile) {
    const int id = QFontDatabase::addApplicationFont(fontFile);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (id < 0 || families.isEmpty()) {
        throw std::runtime_error("cannot load font " + fontFile.toStdString());
    }
    return families.first();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <output folder> <font file>\n";
        return 2;
    }
    // Drawing needs no screen; the offscreen platform keeps the tool usable on build machines.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    try {
        const QString family = LoadFontFamily(QString::fromLocal8Bit(argv[2]));
        const std::string folder = argv[1];
        WriteFileBytes(folder + "/logo.jpg", EncodeJpeg(Logo::Paint(family), JpegQuality));
        SavePng(Logo::Paint(family, 2), folder + "/logo@2x.png");
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
