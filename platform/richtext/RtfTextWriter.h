#pragma once

#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfFormats.h"
#include "platform/richtext/RtfParagraphContent.h"
#include "platform/richtext/RtfState.h"
#include "platform/richtext/RtfTextRun.h"

#include <QSizeF>
#include <QString>
#include <array>
#include <string_view>

class QTextDocument;
class RtfColorTable;
class RtfFontTable;
class TextDecoder;

// Writes the text that reading finds into the document: characters and bytes gather into runs of one
// character state, runs and pictures into the paragraph's content, and each paragraph goes in at its
// mark, at the table level its paragraph state gives, through the document builder.
class RtfTextWriter {
public:
    RtfTextWriter(QTextDocument& document, TextDecoder& decoder, const RtfFontTable& fonts,
                  const RtfColorTable& colors);

    // Qt lays out a nested table once for every way the tables around it measure their columns,
    // so layout time doubles with each level, and a table at the top is laid out in one go: at
    // eight levels a few dozen tables take seconds. Paragraphs nested deeper go into the tables at
    // this depth, which lays out in milliseconds.
    static constexpr int kMaxTableNesting = 3;
    // The table level of a paragraph in this state: 0 in the document body.
    static int TableLevel(const RtfParaState& para);
    // The row definition that table words describe at this level, and that cells and rows end with.
    RtfRowDefinition& RowDefinition(int level);

    void AppendCharacter(char16_t character, const RtfCharState& chars);
    void AppendBytes(std::string_view bytes, int codePage, const RtfCharState& chars);
    void AddPicture(const QString& name, const QSizeF& size, bool anchored);
    // The list label that the writer wrote (\listtext, \pntext) begins and ends.
    void BeginLabel();
    void EndLabel();

    // Marks: each ends the paragraph read so far in the state given.
    void EndParagraph(const RtfGroupState& state, bool pageBreakAfter);
    void EndCell(int level, const RtfGroupState& state);
    void EndRow(int level, const RtfGroupState& state);
    // The last paragraph needs no mark: what was read of it is written with the properties in force.
    void Finish(const RtfGroupState& state);

    // The font or colour table changed.
    void TablesChanged() { formats_.TablesChanged(); }

private:
    void PrepareRun(const RtfCharState& chars);
    void FlushRun();
    void WriteParagraphContent(int level, const RtfGroupState& state);

    RtfDocumentBuilder builder_;
    RtfFormatCache formats_;
    RtfTextRun run_;
    RtfParagraphContent content_;
    std::array<RtfRowDefinition, kMaxTableNesting + 1> rowDefinitions_;
};
