#include "platform/richtext/PlainTextReader.h"

#include "platform/base/CodePage.h"
#include "platform/richtext/PlainTextParagraphs.h"
#include "platform/richtext/RtfDocumentBuilder.h"

#include <QStringDecoder>
#include <QTextDocument>

namespace PlainTextReader {

namespace {

// Plain text is decoded and put in this many bytes at a time.
constexpr qsizetype kPiece = qsizetype(1) << 20;

// Where the piece from start ends: about kPiece bytes on, never inside a UTF-8 character (before a
// continuation byte), so that each piece is valid UTF-8 when the whole is.
qsizetype PieceEnd(QByteArrayView bytes, qsizetype start) {
    if (bytes.size() - start <= kPiece) return bytes.size();
    qsizetype end = start + kPiece;
    for (int back = 0; back < 3 && (uchar(bytes[end]) & 0xc0) == 0x80; ++back) --end;
    return end;
}

// False, with the document left part way, when the bytes are not valid UTF-8 and utf8 is asked.
bool InsertDecoded(QByteArrayView bytes, QTextDocument& document, bool utf8) {
    document.clear();
    PlainTextParagraphs paragraphs(document, RtfDocumentBuilder::kMaxParagraphLength, kMaxLinesPerParagraph,
                                   RtfDocumentBuilder::kMaxLineBreaks, RtfDocumentBuilder::kMaxUnbrokenLength);
    TextDecoder windows;
    QString text;
    for (qsizetype start = 0, end = 0; start < bytes.size(); start = end) {
        end = PieceEnd(bytes, start);
        const QByteArrayView piece = bytes.sliced(start, end - start);
        text.clear();
        if (utf8) {
            // A byte-order mark is skipped at the start of the file only.
            QStringDecoder decoder(QStringConverter::Utf8, start == 0 ? QStringConverter::Flag::Stateless
                                                                      : QStringConverter::Flag::Stateless |
                                                                            QStringConverter::Flag::ConvertInitialBom);
            text = decoder.decode(piece);
            if (decoder.hasError()) return false;
        } else {
            windows.Append(text, std::string_view(piece.data(), size_t(piece.size())), 1251);
        }
        paragraphs.Add(text);
    }
    paragraphs.Finish();
    return true;
}

}  // namespace

// UTF-8 unless some piece is not, then Windows-1251 from the start.
void Read(QByteArrayView bytes, QTextDocument& document) {
    if (!InsertDecoded(bytes, document, true)) InsertDecoded(bytes, document, false);
}

}  // namespace PlainTextReader
