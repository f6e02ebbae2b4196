#include "platform/richtext/RtfReader.h"

#include "platform/richtext/RtfParser.h"

#include <QTextDocument>

namespace RtfReader {

bool IsRichText(QByteArrayView bytes) { return bytes.startsWith("{\\rtf"); }

void Read(std::string_view rtf, QTextDocument& document) {
    // Reading replaces the content, so there is nothing to undo; a history of every run would
    // only cost memory.
    const bool undoable = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    RtfParser(document).Parse(rtf);
    document.setUndoRedoEnabled(undoable);
}

}  // namespace RtfReader
