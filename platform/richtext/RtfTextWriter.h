#pragma once

#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfFormats.h"
#include "platform/richtext/RtfLists.h"
#include "platform/richtext/RtfNotes.h"
#include "platform/richtext/RtfParagraphContent.h"
#include "platform/richtext/RtfState.h"
#include "platform/richtext/RtfTextRun.h"

#include <QSizeF>
#include <QString>
#include <array>
#include <string_view>
#include <vector>

class QTextDocument;
class RtfColorTable;
class RtfFontTable;
class TextDecoder;

// Writes the text that reading finds into the document: characters and bytes gather into runs of one
// character state, runs and pictures into the paragraph's content, and each paragraph goes in at its
// mark, at the table level its paragraph state gives, through the document builder. The text of a
// text box or a note is recorded instead, paragraph by paragraph with tables flattened, until it
// ends: a text box is then shown where it is anchored, notes after the document's text.
class RtfTextWriter {
public:
    // Paragraphs get their labels from lists; notes are written after the text.
    RtfTextWriter(QTextDocument& document, TextDecoder& decoder, const RtfFontTable& fonts, const RtfColorTable& colors,
                  RtfLists& lists, RtfNotes& notes);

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
    void AppendText(const QString& text, const RtfCharState& chars);
    void AddPicture(const QString& name, const QSizeF& size, bool anchored);
    // The list label that the writer wrote (\listtext, \pntext) begins and ends.
    void BeginLabel();
    void EndLabel();

    // The text of a text box or a note begins; it ends with End... in the state in force at its end.
    void BeginRecording();
    void EndTextBox(const RtfGroupState& state);
    void EndNote(const RtfGroupState& state, RtfNotes::Kind kind);
    // \chftn: a note's automatic mark, shown as a superscript number.
    void AddNoteMark(const RtfCharState& chars);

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
    // True when the paragraph ends in a text box's frame (see RtfParagraphContent::Write).
    bool WriteParagraphContent(int level, const RtfGroupState& state);
    QTextCharFormat NoteMarkFormat(const RtfCharState& chars);
    void AddListLabel(const RtfGroupState& state);
    const QTextBlockFormat& BlockFormat(const RtfParaState& para);
    void RecordParagraph(const RtfGroupState& state);
    RtfRecordedText EndRecording(const RtfGroupState& state);

    struct Recording {
        RtfParagraphContent outer;  // the content of the paragraph it stands in, put aside
        RtfRecordedText text;
    };

    RtfDocumentBuilder builder_;
    RtfFormatCache formats_;
    RtfTextRun run_;
    RtfParagraphContent content_;
    std::vector<Recording> recordings_;  // innermost last
    RtfLists& lists_;
    RtfNotes& notes_;
    std::array<RtfRowDefinition, kMaxTableNesting + 1> rowDefinitions_;
};
