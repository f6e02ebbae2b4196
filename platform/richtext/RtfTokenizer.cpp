/*
 * Cuts the input view into tokens at position_, the one cursor that all the reading methods share
 * and move only forward. Next skips line breaks and picks a reader by the next character; a
 * backslash leads through ReadEscape to a hex byte, a symbol or a control word, and the word bin
 * goes on to ReadBinary. NextData takes a run of text itself and leaves everything else to Next.
 */
#include "platform/richtext/RtfTokenizer.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

RtfToken Make(RtfToken::Kind kind, std::string_view bytes = {}) {
    RtfToken token;
    token.kind = kind;
    token.name = bytes;
    return token;
}

int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

RtfToken RtfTokenizer::Next() {
    while (!AtEnd() && IsLineBreak(Peek())) ++position_;
    if (AtEnd()) return {};
    switch (Peek()) {
    case '{': ++position_; return Make(RtfToken::GroupStart);
    case '}': ++position_; return Make(RtfToken::GroupEnd);
    case '\\': ++position_; return ReadEscape();
    default: return ReadText();
    }
}

RtfToken RtfTokenizer::NextData() {
    // With no brace or backslash left, find_first_of gives npos, which min turns into the end of
    // the input.
    const size_t end = std::min(input_.find_first_of("{}\\", position_), input_.size());
    if (end == position_) return Next();
    const size_t start = std::exchange(position_, end);
    return Make(RtfToken::Text, input_.substr(start, end - start));
}

RtfToken RtfTokenizer::ReadEscape() {
    if (AtEnd()) return {};
    const char c = Peek();
    if (IsLetter(c)) return ReadControlWord();
    ++position_;
    if (c == '\'') return ReadHexByte();
    RtfToken token = Make(RtfToken::ControlSymbol);
    // Of a CR LF pair only the CR is taken here; Next skips the LF, so the pair gives one
    // paragraph mark.
    token.symbol = IsLineBreak(c) ? '\n' : c;
    return token;
}

RtfToken RtfTokenizer::ReadControlWord() {
    const size_t start = position_;
    while (!AtEnd() && IsLetter(Peek())) ++position_;
    RtfToken token = Make(RtfToken::ControlWord);
    token.name = input_.substr(start, position_ - start);
    token.parameter = ReadParameter(token.hasParameter);
    // One space ends the word and belongs to it; a second one is text. It must go before
    // ReadBinary, whose data starts right after it.
    if (!AtEnd() && Peek() == ' ') ++position_;
    if (token.name == "bin") return ReadBinary(token.parameter);
    return token;
}

int32_t RtfTokenizer::ReadParameter(bool& present) {
    // A minus without a digit after it stays in the input as text.
    const bool negative = !AtEnd() && Peek() == '-' && position_ + 1 < input_.size() && IsDigit(input_[position_ + 1]);
    if (negative) ++position_;
    present = !AtEnd() && IsDigit(Peek());
    // Saturates at the 32-bit range however many digits follow.
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    int64_t magnitude = 0;
    while (!AtEnd() && IsDigit(Peek())) {
        // Clamping at each digit keeps the next multiplication by ten within 64 bits.
        magnitude = std::min(magnitude * 10 + (Peek() - '0'), limit);
        ++position_;
    }
    // The limit is 2147483648, which fits only as a negative number, so a positive one stops at
    // 2147483647.
    const int64_t value = negative ? -magnitude : std::min(magnitude, limit - 1);
    return static_cast<int32_t>(value);
}

// An escape takes the hex digits that follow it, at most two; with fewer it is incomplete and
// stands for nothing.
RtfToken RtfTokenizer::ReadHexByte() {
    const int high = AtEnd() ? -1 : HexValue(Peek());
    const int low = high < 0 || position_ + 1 >= input_.size() ? -1 : HexValue(input_[position_ + 1]);
    if (low < 0) {
        // A lone hex digit is consumed with the escape: \'4g leaves g as text.
        if (high >= 0) ++position_;
        RtfToken incomplete = Make(RtfToken::ControlSymbol);
        incomplete.symbol = '\'';
        return incomplete;
    }
    position_ += 2;
    RtfToken token = Make(RtfToken::HexByte);
    // For \'e9 this is 14 * 16 + 9 = 233.
    token.parameter = high * 16 + low;
    return token;
}

RtfToken RtfTokenizer::ReadText() {
    const size_t start = position_;
    while (!AtEnd()) {
        const char c = Peek();
        if (c == '\\' || c == '{' || c == '}' || IsLineBreak(c)) break;
        ++position_;
    }
    return Make(RtfToken::Text, input_.substr(start, position_ - start));
}

RtfToken RtfTokenizer::ReadBinary(int32_t length) {
    const size_t available = input_.size() - position_;
    // A negative length becomes 0 before the cast, which would otherwise make it huge.
    const size_t count = std::min(static_cast<size_t>(std::max(length, 0)), available);
    RtfToken token = Make(RtfToken::Binary, input_.substr(position_, count));
    position_ += count;
    return token;
}
