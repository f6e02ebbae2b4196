/*
 * Joins UTF-16 units and code page bytes into one string in reading order. Multi-byte bytes and a
 * high surrogate are held back until what follows settles them, or until Take does.
 */
#include "platform/richtext/RtfTextRun.h"

#include "platform/base/CodePage.h"

#include <utility>

void RtfTextRun::AppendCharacter(char16_t character) {
    DecodePendingBytes();
    // D83D followed by DE00 goes in as one pair; a low half with nothing waiting becomes a
    // replacement character below.
    if (QChar::isLowSurrogate(character) && danglingHighSurrogate_) {
        text_.append(QChar(std::exchange(danglingHighSurrogate_, 0)));
        text_.append(QChar(character));
        return;
    }
    ResolveDanglingSurrogate();
    if (QChar::isHighSurrogate(character)) {
        danglingHighSurrogate_ = character;
        return;
    }
    text_.append(QChar::isLowSurrogate(character) ? QChar(QChar::ReplacementCharacter) : QChar(character));
}

void RtfTextRun::AppendBytes(std::string_view bytes, int codePage) {
    if (CodePage::IsMultiByte(codePage)) {
        // Bytes already waiting must be decoded in their own code page before it is overwritten.
        if (bytesCodePage_ != codePage) DecodePendingBytes();
        bytesCodePage_ = codePage;
        bytes_.append(bytes);
        return;
    }
    DecodePendingBytes();
    ResolveDanglingSurrogate();
    decoder_.Append(text_, bytes, codePage);
}

QString RtfTextRun::Take() {
    DecodePendingBytes();
    ResolveDanglingSurrogate();
    return std::exchange(text_, QString());
}

void RtfTextRun::DecodePendingBytes() {
    if (bytes_.empty()) return;
    // A waiting half was read before these bytes, so its replacement goes in ahead of them.
    ResolveDanglingSurrogate();
    decoder_.Append(text_, bytes_, bytesCodePage_);
    bytes_.clear();
}

// Half of a surrogate pair without its other half is no character; it shows as a replacement.
void RtfTextRun::ResolveDanglingSurrogate() {
    if (!danglingHighSurrogate_) return;
    text_.append(QChar(QChar::ReplacementCharacter));
    danglingHighSurrogate_ = 0;
}
