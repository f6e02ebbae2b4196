/*
 * Decodes bytes of a Windows code page with the system's MultiByteToWideChar, keeping nothing but
 * the code page number between calls.
 */
#include "platform/base/MultiByteDecoder.h"

#include <windows.h>

#include <limits>

struct MultiByteDecoder::Converter {
    UINT codePage;
};

MultiByteDecoder::MultiByteDecoder(int codePage) : converter_(new Converter{UINT(codePage)}) {}

MultiByteDecoder::~MultiByteDecoder() = default;

bool MultiByteDecoder::IsValid() const { return IsValidCodePage(converter_->codePage); }

QString MultiByteDecoder::Decode(std::string_view bytes) {
    QString text;
    // The converter takes an int's worth of bytes at a time; a run cut there may split one character.
    while (!bytes.empty()) {
        const int length = int(std::min<size_t>(bytes.size(), std::numeric_limits<int>::max() / 2));
        // Without an output buffer the call only counts the UTF-16 units needed, so the text can
        // grow by exactly that before the second call fills it.
        const int characters = MultiByteToWideChar(converter_->codePage, 0, bytes.data(), length, nullptr, 0);
        // A count of 0 means failure; what earlier passes decoded is still returned.
        if (characters <= 0) break;
        const qsizetype start = text.size();
        text.resize(start + characters);
        MultiByteToWideChar(converter_->codePage, 0, bytes.data(), length,
                            reinterpret_cast<wchar_t*>(text.data() + start), characters);
        bytes.remove_prefix(size_t(length));
    }
    return text;
}
