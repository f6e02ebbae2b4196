/*
 * Recognises rich text by its opening bytes and parses it into a document that is emptied first.
 */
#include "platform/RtfReader.h"

#include "platform/RtfParser.h"

#include <QTextDocument>

namespace RtfReader {

bool IsRichText(QByteArrayView bytes) { return bytes.startsWith("{\\rtf"); }

void Read(std::string_view rtf, QTextDocument& document) {
    document.clear();
    RtfParser(document).Parse(rtf);
}

}  // namespace RtfReader
