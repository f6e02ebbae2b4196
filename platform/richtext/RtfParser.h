#pragma once

#include "platform/base/CodePage.h"
#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfField.h"
#include "platform/richtext/RtfFontAndColorTables.h"
#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfPicture.h"
#include "platform/richtext/RtfPictureStore.h"
#include "platform/richtext/RtfShape.h"
#include "platform/richtext/RtfState.h"
#include "platform/richtext/RtfTokenizer.h"

#include <QSizeF>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QTextDocument;

// Reads rich text token by token into a document. Groups save and restore their state on an
// explicit stack, never by recursion, so nesting depth costs memory only up to kMaxGroupDepth;
// groups deeper than that share the state of the deepest one. Each paragraph's content is
// gathered until its mark (\par, \cell, \row ...) says where it belongs, then written in runs.
// Pictures go into the store given, which belongs to the document.
class RtfParser {
public:
    RtfParser(QTextDocument& document, RtfPictureStore& pictures);

    void Parse(std::string_view rtf);

    static constexpr size_t kMaxGroupDepth = 10000;
    // Qt lays out a nested table once for every way the tables around it measure their columns,
    // so layout time doubles with each level, and a table at the top is laid out in one go: at
    // eight levels a few dozen tables take seconds. Paragraphs nested deeper go into the tables at
    // this depth, which lays out in milliseconds.
    static constexpr int kMaxTableNesting = 3;
    // Word allows 64 tab stops a paragraph; more only come from damaged or hostile files.
    static constexpr qsizetype kMaxTabStops = 64;
    // Shapes inside groups of shapes inside ... ; deeper ones are skipped whole.
    static constexpr size_t kMaxShapeNesting = 16;

private:
    // A piece of the paragraph being read: a run of text in one format, or a picture, which when
    // anchored (a shape's) is shown as a paragraph of its own where it is anchored.
    struct Piece {
        QString text;
        QTextCharFormat format;
        QString picture;  // its resource name
        QSizeF size;
        bool anchored = false;
    };

    static bool IsBlank(const Piece& piece);

    RtfGroupState& Current() { return groups_.back(); }
    int CurrentLevel();
    RtfRowDefinition& RowDefinition(int level);

    void Handle(const RtfToken& token);
    bool SkipFallback(RtfToken& token);
    void OpenGroup();
    void CloseGroup();
    void PopGroup(bool endDestination);
    void EndDestination(const RtfGroupState& closing);
    void StartSkipping() { skipDepth_ = 1; }
    void ChooseUnicodeVersion(const RtfToken& token);

    void OnText(std::string_view bytes);
    void OnHexByte(char byte);
    void OnControlSymbol(char symbol);
    void OnControlWord(const RtfToken& token, bool starred);
    void OnDocumentWord(RtfKeyword keyword, const RtfToken& token);
    void OnDestinationWord(RtfKeyword keyword);
    void OnTableEntryWord(RtfKeyword keyword, int value);
    void OnCharacterWord(RtfKeyword keyword, const RtfToken& token);
    void OnParagraphWord(RtfKeyword keyword, const RtfToken& token);
    void OnTableWord(RtfKeyword keyword, int value);
    void OnShapeWord(RtfKeyword keyword, int value);
    void OpenShape(RtfGroupState& state);
    void OpenShapeProperty(RtfKeyword keyword, RtfGroupState& state);
    void ForgetClosedGroup(const RtfGroupState& closing);
    void OnPictureWord(RtfKeyword keyword, int value);
    void OnUnicode(int32_t value);

    void EmitCharacter(char16_t character);
    void EmitBytes(std::string_view bytes);
    void AppendToInstruction(RtfField& field, std::string_view bytes);
    void PrepareRun();
    void AppendToRun(char16_t character);
    void DecodePendingBytes();
    void ResolveDanglingSurrogate();
    void FlushRun();
    void InsertPicture();
    void DropBlankLabel();

    void OnParagraphEnd(bool pageBreakAfter);
    void OnCellEnd(int level);
    void OnRowEnd(int level);
    void WriteParagraphContent(int level);
    void WriteAnchoredParagraphs();
    void FinishDocument();

    int CodePage();
    const QTextCharFormat& CharFormat(const RtfCharState& state);
    const QTextBlockFormat& BlockFormat();

    QTextDocument& document_;
    RtfDocumentBuilder builder_;
    TextDecoder decoder_;
    RtfFontTable fonts_;
    RtfColorTable colors_;
    RtfPicture picture_;
    RtfPictureStore& pictures_;
    std::vector<RtfField> fields_;  // the fields open, outermost first
    std::vector<RtfShape> shapes_;  // the shapes open, outermost first
    int picturesShown_ = 0;
    bool preferredPictureShown_ = false;  // the last \shppict showed a picture: skip its fallback
    std::array<RtfRowDefinition, kMaxTableNesting + 1> rowDefinitions_;

    std::vector<RtfGroupState> groups_;
    size_t skipDepth_ = 0;      // > 0 while inside a group being skipped: its depth below that group
    size_t overflowDepth_ = 0;  // groups open beyond kMaxGroupDepth
    bool starred_ = false;      // the last token was \*
    int64_t fallbackToSkip_ = 0;  // characters after \uN that stand in for it
    bool finished_ = false;
    bool documentFinished_ = false;

    int documentCodePage_ = CodePage::kAnsi;
    int defaultFont_ = -1;
    int defaultTab_ = 720;

    // The run being gathered: text in one character state, and bytes of a multi-byte code page
    // waiting to be decoded together.
    QString runText_;
    RtfCharState runState_;
    std::string runBytes_;
    int runBytesCodePage_ = 0;
    char16_t danglingHighSurrogate_ = 0;
    std::vector<Piece> paragraph_;
    size_t labelStart_ = 0;  // where the list label of the paragraph begins in paragraph_

    RtfCharState formatState_;
    QTextCharFormat charFormat_;
    bool charFormatValid_ = false;
    RtfParaState blockState_;
    QTextBlockFormat blockFormat_;
    bool blockFormatValid_ = false;
};
