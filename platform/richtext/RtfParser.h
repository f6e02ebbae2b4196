#pragma once

#include "platform/base/CodePage.h"
#include "platform/richtext/RtfField.h"
#include "platform/richtext/RtfFontAndColorTables.h"
#include "platform/richtext/RtfGroupStack.h"
#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfLists.h"
#include "platform/richtext/RtfNotes.h"
#include "platform/richtext/RtfNumberingReader.h"
#include "platform/richtext/RtfShapeReader.h"
#include "platform/richtext/RtfState.h"
#include "platform/richtext/RtfTextWriter.h"
#include "platform/richtext/RtfTokenizer.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;
class RtfPictureStore;

// Reads rich text token by token into a document: follows the groups and their destinations, hands
// each control word to the part it concerns (the state of the group, the font and colour tables, a
// row definition, a shape or picture, a field, lists and notes) and the text to the writer. Pictures go into the store
// given, which belongs to the document.
class RtfParser {
public:
    RtfParser(QTextDocument& document, RtfPictureStore& pictures);

    void Parse(std::string_view rtf);

    // Text boxes and notes inside text boxes and notes ...; deeper ones are skipped whole.
    static constexpr int kMaxRecordingNesting = 16;

private:
    RtfGroupState& Current() { return groups_.Current(); }

    bool GatherText(const RtfToken& token);
    void EmitGatheredText();
    void Handle(const RtfToken& token);
    bool SkipFallback(RtfToken& token);
    void OpenGroup();
    void CloseGroup();
    void PopGroup(bool endDestination);
    void EndDestination(const RtfGroupState& closing);
    void ForgetClosedGroup(const RtfGroupState& closing);
    void ChooseUnicodeVersion(const RtfToken& token);

    void OnText(std::string_view bytes);
    void OnHexByte(char byte);
    void OnControlSymbol(char symbol);
    void OnControlWord(const RtfToken& token, bool starred);
    void OnDocumentWord(RtfKeyword keyword, const RtfToken& token, uint8_t style);
    void OnDestinationWord(RtfKeyword keyword);
    void OnTableEntryWord(RtfKeyword keyword, int value);
    void OnTableWord(RtfKeyword keyword, int value);
    bool Record(RtfGroupState& state, RtfRecorded recorded);
    void OnNoteWord(RtfKeyword keyword);
    void OnUnicode(int32_t value);

    void EmitCharacter(char16_t character);
    void EmitBytes(std::string_view bytes);
    void ResultShown();
    enum class Mark { Paragraph, Page, Cell, Row };
    void EndParagraph(Mark mark, int level = 0);
    void FinishDocument();
    int CodePage();

    QTextDocument& document_;
    RtfPictureStore& pictures_;
    TextDecoder decoder_;
    RtfFontTable fonts_;
    RtfColorTable colors_;
    RtfLists lists_;
    RtfNotes notes_;
    RtfTextWriter writer_;
    RtfNumberingReader numbering_;
    RtfShapeReader shapes_;
    std::vector<RtfField> fields_;  // the fields open, outermost first
    RtfGroupStack groups_;

    std::string gatheredText_;    // bytes of text read since the last token of another kind
    bool starred_ = false;        // the last token was \*
    int64_t fallbackToSkip_ = 0;  // characters after \uN that stand in for it
    bool finished_ = false;
    bool documentFinished_ = false;
    int documentCodePage_ = CodePage::kAnsi;
    int defaultFont_ = -1;
    int defaultTab_ = 720;
};
