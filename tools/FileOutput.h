#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes the whole file or throws std::runtime_error naming it.
void WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);
