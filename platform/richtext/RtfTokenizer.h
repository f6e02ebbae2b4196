#pragma once

#include <cstdint>
#include <string_view>

// One lexical unit of rich text. Views point into the tokenizer's input and live as long as it.
struct RtfToken {
    enum Kind { End, GroupStart, GroupEnd, ControlWord, ControlSymbol, Text, HexByte, Binary };

    Kind kind = End;
    std::string_view name;  // ControlWord: the letters; Text, Binary: the bytes
    bool hasParameter = false;
    int32_t parameter = 0;  // ControlWord: the number after the letters; HexByte: the byte
    char symbol = 0;        // ControlSymbol: the character after the backslash
};

// Splits rich text into tokens in one pass without copying. Any byte sequence is accepted: a
// truncated escape ends the input, numbers too long for 32 bits saturate, an overlong control word
// is simply a word nobody knows, and the data of \binN never reaches past the end of the input.
// Line breaks in the input are not text; a backslash before one is a paragraph mark ('\n').
class RtfTokenizer {
public:
    explicit RtfTokenizer(std::string_view input) : input_(input) {}

    RtfToken Next();
    // The same, but text runs on across line breaks: picture data, which writers break into lines,
    // comes in one piece.
    RtfToken NextData();

private:
    RtfToken ReadEscape();
    RtfToken ReadControlWord();
    RtfToken ReadHexByte();
    RtfToken ReadText();
    RtfToken ReadBinary(int32_t length);
    int32_t ReadParameter(bool& present);

    bool AtEnd() const { return position_ >= input_.size(); }
    char Peek() const { return input_[position_]; }

    std::string_view input_;
    size_t position_ = 0;
};
