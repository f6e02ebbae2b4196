#include "platform/richtext/RtfParser.h"

#include "platform/richtext/RtfPropertyWords.h"

#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <utility>

namespace {

// There are 1440 twips to an inch, and 96 pixels at the usual screen resolution: 1440 / 96 = 15.
constexpr double kTwipsPerPixel = 15.0;

}  // namespace

RtfParser::RtfParser(QTextDocument& document, RtfPictureStore& pictures)
    : document_(document),
      pictures_(pictures),
      writer_(document, decoder_, fonts_, colors_, lists_, notes_),
      numbering_(lists_, fonts_, decoder_) {}

void RtfParser::Parse(std::string_view rtf) {
    RtfTokenizer tokenizer(rtf);
    while (!finished_) {
        // Asked again before each token, as the token before may have opened or closed a picture,
        // whose data is tokenized in another way.
        const bool pictureData = !groups_.Skipping() && Current().destination == RtfDestination::Picture;
        RtfToken token = pictureData ? tokenizer.NextData() : tokenizer.Next();
        if (token.kind == RtfToken::End) break;
        // Fallback characters are mostly ordinary text, so they must be taken out before
        // GatherText sees them. A text token that is only partly fallback goes on with what is
        // left of it.
        if (fallbackToSkip_ > 0 && SkipFallback(token)) continue;
        if (GatherText(token)) continue;
        // Handle may change the font, the hidden flag or the group, all of which apply only to
        // text after this token.
        EmitGatheredText();
        Handle(token);
    }
    // Input cut short ends without a closing brace, so text may still be waiting here.
    EmitGatheredText();
    FinishDocument();
}

// Text of the document comes as plain bytes and \'hh escapes side by side (a word of Cyrillic is a
// dozen escapes); gathered, it goes to the writer in one piece instead of a byte at a time.
bool RtfParser::GatherText(const RtfToken& token) {
    if (token.kind != RtfToken::Text && token.kind != RtfToken::HexByte) return false;
    if (groups_.Skipping() || Current().destination != RtfDestination::Text) return false;
    // Gathered text does not pass through Handle, which otherwise clears the flag, so a \* before
    // it would reach a later control word.
    starred_ = false;
    if (token.kind == RtfToken::Text) gatheredText_.append(token.name);
    else gatheredText_.push_back(char(token.parameter));
    return true;
}

void RtfParser::EmitGatheredText() {
    if (gatheredText_.empty()) return;
    EmitBytes(gatheredText_);
    gatheredText_.clear();
}

// The characters after \uN stand in for it in readers without Unicode: \ucN of them, each plain
// byte, \'hh or control word counting as one. A group boundary ends them early.
bool RtfParser::SkipFallback(RtfToken& token) {
    if (token.kind == RtfToken::GroupStart || token.kind == RtfToken::GroupEnd) {
        // Returning false as well lets the brace itself be handled; swallowing it would leave the
        // groups unbalanced.
        fallbackToSkip_ = 0;
        return false;
    }
    if (token.kind != RtfToken::Text) {
        --fallbackToSkip_;
        return true;
    }
    // With 1 to skip, "?abc" leaves "abc" to be read; with 5 to skip, "abc" goes whole and 2
    // remain for the next tokens.
    const auto skipped = size_t(std::min<int64_t>(fallbackToSkip_, int64_t(token.name.size())));
    fallbackToSkip_ -= int64_t(skipped);
    token.name.remove_prefix(skipped);
    return token.name.empty();
}

void RtfParser::Handle(const RtfToken& token) {
    // Braces come before the test for skipping, because a skipped group still has to count the
    // groups inside it to find its own end.
    if (token.kind == RtfToken::GroupStart) return OpenGroup();
    if (token.kind == RtfToken::GroupEnd) return CloseGroup();
    if (groups_.Skipping()) return;
    if (Current().destination == RtfDestination::UnicodeChoice) return ChooseUnicodeVersion(token);
    // Clearing the flag here makes \* count for the very next token only; OnControlSymbol sets it
    // again when that token is another \*.
    const bool starred = std::exchange(starred_, false);
    switch (token.kind) {
    case RtfToken::Text: OnText(token.name); break;
    case RtfToken::HexByte: OnHexByte(char(token.parameter)); break;
    case RtfToken::Binary:
        if (Current().destination == RtfDestination::Picture) shapes_.AppendPictureBinary(token.name);
        break;
    case RtfToken::ControlSymbol: OnControlSymbol(token.symbol); break;
    case RtfToken::ControlWord: OnControlWord(token, starred); break;
    default: break;
    }
}

void RtfParser::OpenGroup() {
    starred_ = false;
    // Which version this group holds is not known until its first word arrives, so Handle passes
    // its next token to ChooseUnicodeVersion.
    if (groups_.Open() && Current().destination == RtfDestination::UnicodePair)
        Current().destination = RtfDestination::UnicodeChoice;
}

void RtfParser::CloseGroup() {
    starred_ = false;
    switch (groups_.Close()) {
    case RtfGroupStack::Closed::Inner: break;
    // Nothing in a skipped group was read, so there is nothing of it to finish.
    case RtfGroupStack::Closed::Skipped: PopGroup(false); break;
    case RtfGroupStack::Closed::Read: PopGroup(true); break;
    }
}

void RtfParser::PopGroup(bool endDestination) {
    if (groups_.Depth() <= 1) {
        finished_ = true;  // a closing brace with no group open: the document is over
        return;
    }
    // The outermost group is about to close, and the writer needs its state to finish the last
    // paragraph, so this comes before Pop.
    if (groups_.Depth() == 2) FinishDocument();
    // Kept as a copy, because what follows compares the closed group with the one around it, which
    // is now Current().
    const RtfGroupState closing = groups_.Pop();
    if (endDestination) EndDestination(closing);
    ForgetClosedGroup(closing);
    // The outermost group has closed; whatever follows it in the input is not read.
    if (groups_.Depth() == 1) finished_ = true;
}

// A field, a shape, a \shppict, a text box or a note ends with the group that began it, whether
// its content was read or skipped.
void RtfParser::ForgetClosedGroup(const RtfGroupState& closing) {
    const RtfGroupState& outer = Current();
    // A group may have begun more than one, one word after another: they end together.
    for (int ended = outer.recordings; ended < closing.recordings; ++ended) {
        switch (closing.recorded) {
        case RtfRecorded::TextBox: writer_.EndTextBox(closing); break;
        case RtfRecorded::Footnote: writer_.EndNote(closing, RtfNotes::kFootnote); break;
        case RtfRecorded::Endnote: writer_.EndNote(closing, RtfNotes::kEndnote); break;
        case RtfRecorded::None: break;
        }
    }
    // Groups inside a field carry the same index, so only the group that began the field differs
    // here from the one around it.
    if (closing.field >= 0 && closing.field != outer.field) {
        // Read before the resize, which removes this field and any begun after it; fields_ works
        // as a stack.
        const QString text = fields_[size_t(closing.field)].TextAtEnd();
        fields_.resize(size_t(closing.field));
        if (!text.isEmpty() && outer.destination == RtfDestination::Text && !closing.chars.hidden) {
            RtfCharState chars = closing.chars;
            // The text has the look of the field's group but the link of the group around it, so a
            // field inside a linked result stays part of that link.
            chars.href = outer.chars.href;
            writer_.AppendText(text, chars);
        }
    }
    shapes_.GroupClosed(closing, outer);
}

void RtfParser::EndDestination(const RtfGroupState& closing) {
    switch (closing.destination) {
    case RtfDestination::Picture:
        // Inside a picture, a nested group closes with the outer one still a picture, so the data
        // is not complete yet.
        if (Current().destination == RtfDestination::Picture || closing.chars.hidden) break;
        if (const auto shown = shapes_.ClosePicture(Current(), pictures_)) {
            writer_.AddPicture(shown->name, shown->size, shown->anchored);
            ResultShown();
        }
        break;
    case RtfDestination::FontTable:
        // Ends a name that had no ';' before its group closed.
        fonts_.EndName(decoder_, documentCodePage_);
        writer_.TablesChanged();
        break;
    case RtfDestination::ColorTable: writer_.TablesChanged(); break;
    case RtfDestination::ListLevel:
    case RtfDestination::OldNumbering: numbering_.CloseGroup(closing, Current(), documentCodePage_); break;
    default: break;
    }
    // Groups inside the label carry the flag too, so the label ends only when the outer group is
    // without it.
    if (closing.listLabel && !Current().listLabel) writer_.EndLabel();
}

// A group inside \upr is either the 8-bit version, skipped, or {\*\ud ...}, read as text.
void RtfParser::ChooseUnicodeVersion(const RtfToken& token) {
    if (token.kind == RtfToken::ControlSymbol && token.symbol == '*') return;
    if (token.kind == RtfToken::ControlWord && token.name == "ud") Current().destination = RtfDestination::Text;
    else groups_.StartSkipping();
}

void RtfParser::OnText(std::string_view bytes) {
    switch (Current().destination) {
    case RtfDestination::Text:
    case RtfDestination::FieldInstruction: EmitBytes(bytes); break;
    case RtfDestination::Picture: shapes_.AppendPictureHex(bytes); break;
    case RtfDestination::ShapePropertyName: shapes_.AppendPropertyName(bytes, Current()); break;
    case RtfDestination::LevelText:
    case RtfDestination::LevelNumbers:
    case RtfDestination::OldNumberingText: numbering_.AppendBytes(bytes, Current(), documentCodePage_); break;
    case RtfDestination::ColorTable:
        // Each ';' closes one entry, even when no colour word came before it, so an entry left
        // empty still takes its place in the numbering of colours. The colour words arrive through
        // OnTableEntryWord.
        for (const char c : bytes)
            if (c == ';') colors_.EndEntry();
        break;
    case RtfDestination::FontTable:
        // A name may be split over several tokens, so its bytes are added up until a ';' ends it:
        // "Arial;Tim" completes one font and leaves "Tim" to be continued by the next token.
        for (size_t end = bytes.find(';'); end != std::string_view::npos; end = bytes.find(';')) {
            fonts_.AppendNameBytes(bytes.substr(0, end));
            fonts_.EndName(decoder_, documentCodePage_);
            bytes.remove_prefix(end + 1);
        }
        fonts_.AppendNameBytes(bytes);
        break;
    default: break;
    }
}

void RtfParser::OnHexByte(char byte) {
    // The view points at the parameter, so it is valid only during this call.
    const std::string_view bytes(&byte, 1);
    switch (Current().destination) {
    case RtfDestination::Text:
    case RtfDestination::FieldInstruction: EmitBytes(bytes); break;
    // No search for ';' here: an escaped one (\'3b) is part of the name instead of its end.
    case RtfDestination::FontTable: fonts_.AppendNameBytes(bytes); break;
    case RtfDestination::LevelText:
    case RtfDestination::LevelNumbers:
    case RtfDestination::OldNumberingText: numbering_.AppendBytes(bytes, Current(), documentCodePage_); break;
    default: break;
    }
}

void RtfParser::OnControlSymbol(char symbol) {
    switch (symbol) {
    case '*': starred_ = true; break;
    // These three are the no-break space, the soft hyphen and the no-break hyphen.
    case '~': EmitCharacter(u'\u00A0'); break;
    case '-': EmitCharacter(u'\u00AD'); break;
    case '_': EmitCharacter(u'\u2011'); break;
    case '{':
    case '}':
    case '\\': EmitCharacter(char16_t(symbol)); break;
    case '\t': EmitCharacter(u'\t'); break;
    // A backslash right before a line break means the same as \par.
    case '\n': EndParagraph(Mark::Paragraph); break;
    default: break;
    }
}

void RtfParser::OnControlWord(const RtfToken& token, bool starred) {
    // The entry also brings what belongs to the word itself: a number style, or the character that
    // a special character word stands for.
    const RtfKeywordEntry entry = LookUpRtfKeyword(token.name);
    const RtfKeywordGroup group = GroupOf(entry.keyword);
    // \* marks a destination that readers who do not know it must skip whole.
    if (starred && (group != RtfKeywordGroup::Destination || entry.keyword == RtfKeyword::SkippedDestination)) {
        groups_.StartSkipping();
        return;
    }
    RtfGroupState& state = Current();
    switch (group) {
    case RtfKeywordGroup::Document: OnDocumentWord(entry.keyword, token, entry.style); break;
    case RtfKeywordGroup::Destination: OnDestinationWord(entry.keyword); break;
    case RtfKeywordGroup::TableEntry: OnTableEntryWord(entry.keyword, token.parameter); break;
    case RtfKeywordGroup::Character: ApplyCharacterWord(state.chars, entry.keyword, token, defaultFont_); break;
    case RtfKeywordGroup::Paragraph:
        // Sections are not kept apart: \sect ends a paragraph just as \par does.
        if (entry.keyword == RtfKeyword::Paragraph || entry.keyword == RtfKeyword::Section)
            EndParagraph(Mark::Paragraph);
        else if (entry.keyword == RtfKeyword::Page) EndParagraph(Mark::Page);
        else ApplyParagraphWord(state.para, entry.keyword, token);
        break;
    case RtfKeywordGroup::Table: OnTableWord(entry.keyword, token.parameter); break;
    case RtfKeywordGroup::Shape: shapes_.OnShapeWord(entry.keyword, token.parameter, state); break;
    case RtfKeywordGroup::Picture:
        if (state.destination == RtfDestination::Picture) shapes_.OnPictureWord(entry.keyword, token.parameter);
        break;
    case RtfKeywordGroup::Note: OnNoteWord(entry.keyword); break;
    case RtfKeywordGroup::ListWord: numbering_.OnWord(entry.keyword, token.parameter, entry.style, state); break;
    case RtfKeywordGroup::SpecialCharacter: EmitCharacter(entry.character); break;
    // Without \* an unknown word is ignored alone, and the text of its group is still read.
    case RtfKeywordGroup::Unknown: break;
    }
}

void RtfParser::OnDocumentWord(RtfKeyword keyword, const RtfToken& token, uint8_t style) {
    const int value = token.parameter;
    switch (keyword) {
    case RtfKeyword::Ansi: documentCodePage_ = CodePage::kAnsi; break;
    // These are Windows code page numbers. The last word read wins, so \ansicpgN after \mac or \pc
    // replaces their choice.
    case RtfKeyword::Mac: documentCodePage_ = 10000; break;
    case RtfKeyword::Pc: documentCodePage_ = 437; break;
    case RtfKeyword::Pca: documentCodePage_ = 850; break;
    case RtfKeyword::AnsiCodePage:
        if (value > 0) documentCodePage_ = value;
        break;
    case RtfKeyword::DefaultFont:
        defaultFont_ = value;
        // A font below 0 means that none was chosen yet; a font already set in this group is left
        // alone.
        if (Current().chars.font < 0) Current().chars.font = value;
        break;
    case RtfKeyword::DefaultTab:
        if (value > 0) defaultTab_ = value;
        break;
    case RtfKeyword::UnicodeSkip: Current().unicodeSkip = std::max(value, 0); break;
    case RtfKeyword::Unicode: OnUnicode(value); break;
    case RtfKeyword::FootnoteNumbering: notes_.SetStyle(RtfNotes::kFootnote, RtfNumberStyle(style)); break;
    case RtfKeyword::EndnoteNumbering: notes_.SetStyle(RtfNotes::kEndnote, RtfNumberStyle(style)); break;
    case RtfKeyword::FootnoteStart: notes_.SetStart(RtfNotes::kFootnote, value); break;
    case RtfKeyword::EndnoteStart: notes_.SetStart(RtfNotes::kEndnote, value); break;
    default: break;
    }
}

void RtfParser::OnDestinationWord(RtfKeyword keyword) {
    RtfGroupState& state = Current();
    bool read = true;
    switch (keyword) {
    case RtfKeyword::FontTable: state.destination = RtfDestination::FontTable; break;
    case RtfKeyword::ColorTable: state.destination = RtfDestination::ColorTable; break;
    case RtfKeyword::Picture:
        state.destination = RtfDestination::Picture;
        shapes_.OpenPicture();
        break;
    case RtfKeyword::Field:
        // Groups beyond the deepest share its state, so they could not end the field.
        read = !groups_.Overflowing();
        if (!read) break;
        // The index the new field is about to get. Groups opened inside carry it, and
        // ForgetClosedGroup uses it to tell when the field ends.
        state.field = int(fields_.size());
        fields_.emplace_back();
        break;
    case RtfKeyword::FieldInstruction:
        read = state.field >= 0;
        if (read) state.destination = RtfDestination::FieldInstruction;
        break;
    case RtfKeyword::FieldResult:
        // The result is read as text even when no field is open; then it just has no link.
        state.destination = RtfDestination::Text;
        if (state.field >= 0) {
            // The target comes from the instruction, so it is known here only if the instruction's
            // group came first.
            const QString& target = fields_[size_t(state.field)].Target();
            if (!target.isEmpty()) state.chars.href = target;
        }
        break;
    case RtfKeyword::UnicodePair: state.destination = RtfDestination::UnicodePair; break;
    case RtfKeyword::ListLabel:
        // A label word inside a label, or outside the body text, begins no second label; its group
        // is still read as what it already is.
        if (state.listLabel || state.destination != RtfDestination::Text) break;
        writer_.BeginLabel();
        state.listLabel = true;
        break;
    case RtfKeyword::ShapePicture: shapes_.OpenPreferred(state); break;
    case RtfKeyword::PictureFallback: read = shapes_.OpenFallback(); break;
    case RtfKeyword::Shape: read = !groups_.Overflowing() && shapes_.OpenShape(state); break;
    case RtfKeyword::ShapeInstance:
    case RtfKeyword::ShapeProperty:
    case RtfKeyword::ShapePropertyName:
    case RtfKeyword::ShapePropertyValue: read = shapes_.OpenProperty(keyword, state); break;
    case RtfKeyword::ShapeResult: read = shapes_.OpenResult(state); break;
    case RtfKeyword::ShapeText:
        read = state.shape >= 0;
        // The shape counts as having a text box even when Record then refuses the group for being
        // nested too deep.
        if (read) shapes_.TextBoxShown();
        [[fallthrough]];
    // For \shptxt, which falls through to here, a false read stops Record from being called, so no
    // recording starts outside a shape.
    case RtfKeyword::DrawingText: read = read && Record(state, RtfRecorded::TextBox); break;
    case RtfKeyword::DrawingObject: state.destination = RtfDestination::DrawingObject; break;
    case RtfKeyword::Footnote:
        read = state.destination == RtfDestination::Text && Record(state, RtfRecorded::Footnote);
        break;
    case RtfKeyword::SkippedDestination: read = false; break;
    case RtfKeyword::ListTable:
    case RtfKeyword::List:
    case RtfKeyword::ListLevel:
    case RtfKeyword::LevelText:
    case RtfKeyword::LevelNumbers:
    case RtfKeyword::ListOverrideEntry:
    case RtfKeyword::ListOverrideLevel:
    case RtfKeyword::OldNumbering:
    case RtfKeyword::OldNumberingBefore:
    case RtfKeyword::OldNumberingAfter: read = numbering_.OpenDestination(keyword, state); break;
    default: break;  // \nesttableprops, \ud: their content is read as it comes
    }
    // A refused word may already have changed the state; this does no harm, as the rest of the
    // group is not read.
    if (!read) groups_.StartSkipping();
}

// The group's text is a text box's or a note's, kept until the group ends. Groups beyond the deepest
// share its state, so they could not end it.
bool RtfParser::Record(RtfGroupState& state, RtfRecorded recorded) {
    if (groups_.Overflowing() || state.recordings >= kMaxRecordingNesting) return false;
    state.destination = RtfDestination::Text;
    // A note or text box may start inside a list label; its text is not part of that label, and
    // closing its group must not end the label.
    state.listLabel = false;
    // The count pairs each BeginRecording with one EndTextBox or EndNote: ForgetClosedGroup ends
    // as many recordings as the closed group has more than the one around it.
    ++state.recordings;
    state.recorded = recorded;
    writer_.BeginRecording();
    return true;
}

void RtfParser::OnNoteWord(RtfKeyword keyword) {
    RtfGroupState& state = Current();
    // \ftnalt comes after \footnote has started the recording, so the kind is changed in the state
    // and read only when the group ends.
    if (keyword == RtfKeyword::Endnote && state.recorded == RtfRecorded::Footnote)
        state.recorded = RtfRecorded::Endnote;
    if (keyword == RtfKeyword::NoteMark && state.destination == RtfDestination::Text && !state.chars.hidden)
        writer_.AddNoteMark(state.chars);
}

// \fN outside the font table chooses the font of the text.
void RtfParser::OnTableEntryWord(RtfKeyword keyword, int value) {
    RtfGroupState& state = Current();
    if (state.destination == RtfDestination::FontTable) fonts_.OnWord(keyword, value);
    else if (state.destination == RtfDestination::ColorTable) colors_.OnWord(keyword, value);
    else if (keyword == RtfKeyword::Font) state.chars.font = value;
}

void RtfParser::OnTableWord(RtfKeyword keyword, int value) {
    // Row words can come while the paragraph is not in a table yet; they then define the row of
    // level 1.
    const int level = std::max(1, RtfTextWriter::TableLevel(Current().para));
    switch (keyword) {
    case RtfKeyword::Cell: EndParagraph(Mark::Cell, 1); break;
    // A nested cell is at level 2 or deeper whatever the paragraph says: level 1 gives 2, and
    // level 3 stays 3.
    case RtfKeyword::NestedCell: EndParagraph(Mark::Cell, std::max(2, level)); break;
    case RtfKeyword::Row: EndParagraph(Mark::Row, 1); break;
    case RtfKeyword::NestedRow: EndParagraph(Mark::Row, std::max(2, level)); break;
    default: ApplyRowWord(writer_.RowDefinition(level), keyword, value, colors_); break;
    }
}

void RtfParser::OnUnicode(int32_t value) {
    int64_t code = value < 0 ? int64_t(value) + 65536 : value;
    // Still negative after that, or beyond the last Unicode character: the replacement character
    // U+FFFD stands in.
    if (code < 0 || code > 0x10FFFF) code = 0xFFFD;
    const int codePage = CodePage();
    const bool symbolFont = codePage == CodePage::kSymbol || codePage == CodePage::kWingdings;
    // Symbol fonts put their 256 characters at U+F000 to U+F0FF, where ordinary fonts have nothing
    // to show, so these are mapped by the font's code page.
    if (symbolFont && code >= 0xF000 && code <= 0xF0FF) code = decoder_.SymbolCharacter(codePage, char16_t(code));
    // QString holds UTF-16, so a character above U+FFFF goes out as two units: U+1F600 becomes
    // D83D and DE00.
    if (code > 0xFFFF) {
        EmitCharacter(QChar::highSurrogate(char32_t(code)));
        EmitCharacter(QChar::lowSurrogate(char32_t(code)));
    } else {
        EmitCharacter(char16_t(code));
    }
    fallbackToSkip_ = Current().unicodeSkip;
}

void RtfParser::EmitCharacter(char16_t character) {
    const RtfGroupState& state = Current();
    switch (state.destination) {
    case RtfDestination::Text:
        if (state.chars.hidden) break;
        writer_.AppendCharacter(character, state.chars);
        ResultShown();
        break;
    case RtfDestination::FontTable: fonts_.AppendNameCharacter(character, decoder_, documentCodePage_); break;
    case RtfDestination::LevelText:
    case RtfDestination::OldNumberingText: numbering_.AppendCharacter(character, state); break;
    case RtfDestination::FieldInstruction:
        if (state.field >= 0) {
            // A named variable, because the view below needs something to point at while the call
            // lasts.
            const QChar c(character);
            fields_[size_t(state.field)].AppendInstruction(QStringView(&c, 1));
        }
        break;
    default: break;
    }
}

// The callers pass only body text and field instructions, so what is not an instruction goes to
// the writer. Both are decoded in the code page of the current font.
void RtfParser::EmitBytes(std::string_view bytes) {
    const RtfGroupState& state = Current();
    if (state.destination == RtfDestination::FieldInstruction) {
        // A field that takes no more instruction text is left out before decoding, which spares
        // the work.
        if (state.field < 0 || !fields_[size_t(state.field)].TakesInstruction()) return;
        RtfField& field = fields_[size_t(state.field)];
        QString text;
        decoder_.Append(text, bytes, CodePage());
        field.AppendInstruction(text);
    } else if (!state.chars.hidden) {
        writer_.AppendBytes(bytes, CodePage(), state.chars);
        ResultShown();
    }
}

// Text or a picture shown inside a field is its result.
void RtfParser::ResultShown() {
    // Only the innermost open field is told; the fields around it are not.
    if (Current().field >= 0) fields_[size_t(Current().field)].ResultShown();
}

// A \cell or \row ends the paragraph at the table level given.
void RtfParser::EndParagraph(Mark mark, int level) {
    // A paragraph mark inside a table of the header, a picture or a field's instruction ends
    // nothing in the text.
    if (Current().destination != RtfDestination::Text) return;
    shapes_.ParagraphEnded();
    switch (mark) {
    case Mark::Paragraph:
    case Mark::Page: writer_.EndParagraph(Current(), mark == Mark::Page); break;
    case Mark::Cell: writer_.EndCell(level, Current()); break;
    case Mark::Row: writer_.EndRow(level, Current()); break;
    }
}

void RtfParser::FinishDocument() {
    // PopGroup calls this when the outermost group closes, and Parse calls it again after its
    // loop, which is the only call when closing braces are missing. The flag keeps the writer from
    // finishing twice.
    if (std::exchange(documentFinished_, true)) return;
    writer_.Finish(Current());
    QTextOption option = document_.defaultTextOption();
    // A default tab of 720 twips, half an inch, becomes 48 pixels.
    option.setTabStopDistance(defaultTab_ / kTwipsPerPixel);
    document_.setDefaultTextOption(option);
}

// Looked up at each use, because the font changes with groups and \fN words.
int RtfParser::CodePage() { return fonts_.CodePage(Current().chars.font, documentCodePage_); }
