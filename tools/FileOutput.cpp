/*
 * Writes bytes unaltered in binary mode, replacing any earlier content.
 */
#include "FileOutput.h"

#include <fstream>
#include <stdexcept>

void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes, so a failed open, write or flush shows below.
    file.close();
    if (!file) {
        throw std::runtime_error("cannot write " + path);
    }
}
