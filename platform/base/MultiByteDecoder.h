#pragma once

#include <QString>
#include <memory>
#include <string_view>

// The system's converter for a code page whose characters take one or two bytes (Japanese, Chinese,
// Korean): ICU through Qt on Linux, the Windows API on Windows. Each run of bytes is decoded whole,
// so the lead and trail bytes of a character are read together.
class MultiByteDecoder {
public:
    explicit MultiByteDecoder(int codePage);
    ~MultiByteDecoder();
    MultiByteDecoder(const MultiByteDecoder&) = delete;
    MultiByteDecoder& operator=(const MultiByteDecoder&) = delete;

    // False when this system has no converter for the page.
    bool IsValid() const;
    QString Decode(std::string_view bytes);

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
};
