#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/base/Exceptions.h"

// Little-endian fields at given offsets of a byte range. A field that would reach past the end
// raises MalformedBytes instead of being read, so a reader never looks beyond its input.
class LittleEndianBytes {
public:
    explicit LittleEndianBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    size_t Size() const { return bytes_.size(); }
    bool Has(uint64_t offset, uint64_t count) const {
        return offset <= bytes_.size() && count <= bytes_.size() - offset;
    }

    uint8_t U8(uint64_t offset) const { return Sub(offset, 1)[0]; }
    uint16_t U16(uint64_t offset) const {
        const auto b = Sub(offset, 2);
        return static_cast<uint16_t>(b[0] | b[1] << 8);
    }
    uint32_t U32(uint64_t offset) const {
        const auto b = Sub(offset, 4);
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    int32_t I32(uint64_t offset) const { return static_cast<int32_t>(U32(offset)); }

    std::span<const uint8_t> Sub(uint64_t offset, uint64_t count) const {
        if (!Has(offset, count)) throw MalformedBytes("field beyond the end of the data");
        return bytes_.subspan(static_cast<size_t>(offset), static_cast<size_t>(count));
    }
    std::span<const uint8_t> From(uint64_t offset) const {
        if (offset > bytes_.size()) throw MalformedBytes("offset beyond the end of the data");
        return bytes_.subspan(static_cast<size_t>(offset));
    }

private:
    std::span<const uint8_t> bytes_;
};
