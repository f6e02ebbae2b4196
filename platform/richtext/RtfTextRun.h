#pragma once

#include "platform/richtext/RtfState.h"

#include <QString>
#include <string>
#include <string_view>

class TextDecoder;

// The text being read in one character state. Bytes of a multi-byte code page wait to be decoded
// together, since a character may come split across \'hh escapes; half of a surrogate pair waits for
// its other half, and shows as a replacement character when that never comes.
class RtfTextRun {
public:
    explicit RtfTextRun(TextDecoder& decoder) : decoder_(decoder) {}

    const RtfCharState& State() const { return state_; }
    // The state of the text that comes next; the run must be empty (see Take).
    void SetState(const RtfCharState& state) { state_ = state; }

    void AppendCharacter(char16_t character);
    void AppendBytes(std::string_view bytes, int codePage);
    // The run's text, all of it decoded; the run is empty afterwards.
    QString Take();

private:
    void DecodePendingBytes();
    void ResolveDanglingSurrogate();

    TextDecoder& decoder_;
    RtfCharState state_;
    QString text_;
    std::string bytes_;
    int bytesCodePage_ = 0;
    char16_t danglingHighSurrogate_ = 0;
};
