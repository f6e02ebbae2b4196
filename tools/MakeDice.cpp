// Writes the six die faces K1.bmp .. K6.bmp into the folder given as the only argument.
#include "BmpEncoder.h"
#include "DieFace.h"
#include "FileOutput.h"

#include <exception>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    try {
        for (int pips = 1; pips <= 6; ++pips) {
            WriteFileBytes(std::string(argv[1]) + "/K" + std::to_string(pips) + ".bmp", EncodeBmp(DrawDieFace(pips)));
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    return 0;
}
