#include "platform/richtext/DocumentReader.h"

#include "platform/richtext/PlainTextReader.h"
#include "platform/richtext/RtfParser.h"
#include "platform/richtext/RtfPictureStore.h"

#include <QTextDocument>

namespace DocumentReader {

bool IsRichText(QByteArrayView bytes) { return bytes.startsWith("{\\rtf"); }

void Read(QByteArrayView bytes, QTextDocument& document, RtfPictureStore& pictures) {
    // Reading replaces the content, so there is nothing to undo; a history of every run would
    // only cost memory.
    const bool undoable = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    pictures.Clear();
    if (IsRichText(bytes)) RtfParser(document, pictures).Parse(std::string_view(bytes.data(), size_t(bytes.size())));
    else PlainTextReader::Read(bytes, document);
    document.setUndoRedoEnabled(undoable);
}

}  // namespace DocumentReader
