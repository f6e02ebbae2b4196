#include "platform/richtext/RtfParser.h"

#include "platform/richtext/RtfFormats.h"

#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <utility>

namespace {

constexpr double kTwipsPerPixel = 15.0;
// The largest font size Word accepts, in half-points.
constexpr int kLargestFontSize = 3276;

bool IsOn(const RtfToken& token) { return !token.hasParameter || token.parameter != 0; }

bool IsSpace(QChar c) { return c.isSpace(); }

}  // namespace

bool RtfParser::IsBlank(const Piece& piece) {
    return piece.picture.isEmpty() && std::all_of(piece.text.begin(), piece.text.end(), IsSpace);
}

RtfParser::RtfParser(QTextDocument& document, RtfPictureStore& pictures)
    : document_(document), builder_(document), pictures_(pictures) {
    groups_.emplace_back();
}

void RtfParser::Parse(std::string_view rtf) {
    RtfTokenizer tokenizer(rtf);
    while (!finished_) {
        const bool pictureData = skipDepth_ == 0 && Current().destination == RtfDestination::Picture;
        RtfToken token = pictureData ? tokenizer.NextData() : tokenizer.Next();
        if (token.kind == RtfToken::End) break;
        if (fallbackToSkip_ > 0 && SkipFallback(token)) continue;
        Handle(token);
    }
    FinishDocument();
}

int RtfParser::CurrentLevel() {
    const RtfParaState& para = Current().para;
    return para.inTable ? std::clamp(para.nestLevel, 1, kMaxTableNesting) : 0;
}

RtfRowDefinition& RtfParser::RowDefinition(int level) {
    return rowDefinitions_[size_t(std::clamp(level, 1, kMaxTableNesting))];
}

// The characters after \uN stand in for it in readers without Unicode: \ucN of them, each plain
// byte, \'hh or control word counting as one. A group boundary ends them early.
bool RtfParser::SkipFallback(RtfToken& token) {
    if (token.kind == RtfToken::GroupStart || token.kind == RtfToken::GroupEnd) {
        fallbackToSkip_ = 0;
        return false;
    }
    if (token.kind != RtfToken::Text) {
        --fallbackToSkip_;
        return true;
    }
    const auto skipped = size_t(std::min<int64_t>(fallbackToSkip_, int64_t(token.name.size())));
    fallbackToSkip_ -= int64_t(skipped);
    token.name.remove_prefix(skipped);
    return token.name.empty();
}

void RtfParser::Handle(const RtfToken& token) {
    if (token.kind == RtfToken::GroupStart) return OpenGroup();
    if (token.kind == RtfToken::GroupEnd) return CloseGroup();
    if (skipDepth_ > 0) return;
    if (Current().destination == RtfDestination::UnicodeChoice) return ChooseUnicodeVersion(token);
    const bool starred = std::exchange(starred_, false);
    switch (token.kind) {
    case RtfToken::Text: OnText(token.name); break;
    case RtfToken::HexByte: OnHexByte(char(token.parameter)); break;
    case RtfToken::Binary:
        if (Current().destination == RtfDestination::Picture) picture_.AppendBinary(token.name);
        break;
    case RtfToken::ControlSymbol: OnControlSymbol(token.symbol); break;
    case RtfToken::ControlWord: OnControlWord(token, starred); break;
    default: break;
    }
}

void RtfParser::OpenGroup() {
    starred_ = false;
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return;
    }
    if (groups_.size() >= kMaxGroupDepth) {
        ++overflowDepth_;
        return;
    }
    RtfGroupState state = Current();
    if (state.destination == RtfDestination::UnicodePair) state.destination = RtfDestination::UnicodeChoice;
    groups_.push_back(std::move(state));
}

void RtfParser::CloseGroup() {
    starred_ = false;
    if (skipDepth_ > 0) {
        if (--skipDepth_ > 0) return;
        // The skipped group itself ends; nothing in it was read, so there is nothing to finish.
        if (overflowDepth_ > 0) --overflowDepth_;
        else PopGroup(false);
        return;
    }
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    PopGroup(true);
}

void RtfParser::PopGroup(bool endDestination) {
    if (groups_.size() <= 1) {
        finished_ = true;  // a closing brace with no group open: the document is over
        return;
    }
    if (groups_.size() == 2) FinishDocument();
    RtfGroupState closing = std::move(groups_.back());
    groups_.pop_back();
    if (endDestination) EndDestination(closing);
    ForgetClosedGroup(closing);
    if (groups_.size() == 1) finished_ = true;
}

// A field, a shape or a \shppict ends with the group that began it.
void RtfParser::ForgetClosedGroup(const RtfGroupState& closing) {
    const RtfGroupState& outer = Current();
    if (closing.field >= 0 && closing.field != outer.field) fields_.resize(size_t(closing.field));
    if (closing.shape >= 0 && closing.shape != outer.shape) shapes_.resize(size_t(closing.shape));
    if (closing.picturesBeforePreferred >= 0 && outer.picturesBeforePreferred < 0)
        preferredPictureShown_ = picturesShown_ > closing.picturesBeforePreferred;
}

void RtfParser::EndDestination(const RtfGroupState& closing) {
    const RtfDestination outer = Current().destination;
    switch (closing.destination) {
    case RtfDestination::Picture:
        if (outer != RtfDestination::Picture && !closing.chars.hidden) InsertPicture();
        break;
    case RtfDestination::FontTable:
        fonts_.EndName(decoder_, documentCodePage_);
        charFormatValid_ = false;
        break;
    case RtfDestination::ColorTable: charFormatValid_ = false; break;
    default: break;
    }
    if (closing.listLabel && !Current().listLabel) DropBlankLabel();
}

// A list level without a number still writes its label, a lone tab, which the word processors do
// not show.
void RtfParser::DropBlankLabel() {
    FlushRun();
    const auto label = paragraph_.begin() + qsizetype(std::min(labelStart_, paragraph_.size()));
    if (std::all_of(label, paragraph_.end(), IsBlank)) paragraph_.erase(label, paragraph_.end());
}

// A group inside \upr is either the 8-bit version, skipped, or {\*\ud ...}, read as text.
void RtfParser::ChooseUnicodeVersion(const RtfToken& token) {
    if (token.kind == RtfToken::ControlSymbol && token.symbol == '*') return;
    if (token.kind == RtfToken::ControlWord && token.name == "ud") Current().destination = RtfDestination::Text;
    else StartSkipping();
}

void RtfParser::OnText(std::string_view bytes) {
    switch (Current().destination) {
    case RtfDestination::Text: EmitBytes(bytes); break;
    case RtfDestination::Picture: picture_.AppendHex(bytes); break;
    case RtfDestination::ShapePropertyName:
        if (Current().shape >= 0) {
            QString& name = shapes_[size_t(Current().shape)].propertyName;
            if (name.size() + qsizetype(bytes.size()) <= RtfShape::kMaxPropertyName)
                name += QLatin1String(bytes.data(), qsizetype(bytes.size()));
        }
        break;
    case RtfDestination::ColorTable:
        for (const char c : bytes)
            if (c == ';') colors_.EndEntry();
        break;
    case RtfDestination::FontTable:
        for (size_t end = bytes.find(';'); end != std::string_view::npos; end = bytes.find(';')) {
            fonts_.AppendNameBytes(bytes.substr(0, end));
            fonts_.EndName(decoder_, documentCodePage_);
            bytes.remove_prefix(end + 1);
        }
        fonts_.AppendNameBytes(bytes);
        break;
    case RtfDestination::FieldInstruction: EmitBytes(bytes); break;
    default: break;
    }
}

void RtfParser::OnHexByte(char byte) {
    const std::string_view bytes(&byte, 1);
    switch (Current().destination) {
    case RtfDestination::Text: case RtfDestination::FieldInstruction: EmitBytes(bytes); break;
    case RtfDestination::FontTable: fonts_.AppendNameBytes(bytes); break;
    default: break;
    }
}

void RtfParser::OnControlSymbol(char symbol) {
    switch (symbol) {
    case '*': starred_ = true; break;
    case '~': EmitCharacter(u'\u00A0'); break;
    case '-': EmitCharacter(u'\u00AD'); break;
    case '_': EmitCharacter(u'\u2011'); break;
    case '{': case '}': case '\\': EmitCharacter(char16_t(symbol)); break;
    case '\t': EmitCharacter(u'\t'); break;
    case '\n': OnParagraphEnd(false); break;
    default: break;
    }
}

void RtfParser::OnControlWord(const RtfToken& token, bool starred) {
    const RtfKeywordEntry entry = LookUpRtfKeyword(token.name);
    const RtfKeywordGroup group = GroupOf(entry.keyword);
    // \* marks a destination that readers who do not know it must skip whole.
    if (starred && (group != RtfKeywordGroup::Destination || entry.keyword == RtfKeyword::SkippedDestination)) {
        StartSkipping();
        return;
    }
    switch (group) {
    case RtfKeywordGroup::Document: OnDocumentWord(entry.keyword, token); break;
    case RtfKeywordGroup::Destination: OnDestinationWord(entry.keyword); break;
    case RtfKeywordGroup::TableEntry: OnTableEntryWord(entry.keyword, token.parameter); break;
    case RtfKeywordGroup::Character: OnCharacterWord(entry.keyword, token); break;
    case RtfKeywordGroup::Paragraph: OnParagraphWord(entry.keyword, token); break;
    case RtfKeywordGroup::Table: OnTableWord(entry.keyword, token.parameter); break;
    case RtfKeywordGroup::Shape: OnShapeWord(entry.keyword, token.parameter); break;
    case RtfKeywordGroup::Picture: OnPictureWord(entry.keyword, token.parameter); break;
    case RtfKeywordGroup::SpecialCharacter: EmitCharacter(entry.character); break;
    case RtfKeywordGroup::Unknown: break;
    }
}

void RtfParser::OnDocumentWord(RtfKeyword keyword, const RtfToken& token) {
    const int value = token.parameter;
    switch (keyword) {
    case RtfKeyword::Ansi: documentCodePage_ = CodePage::kAnsi; break;
    case RtfKeyword::Mac: documentCodePage_ = 10000; break;
    case RtfKeyword::Pc: documentCodePage_ = 437; break;
    case RtfKeyword::Pca: documentCodePage_ = 850; break;
    case RtfKeyword::AnsiCodePage:
        if (value > 0) documentCodePage_ = value;
        break;
    case RtfKeyword::DefaultFont:
        defaultFont_ = value;
        if (Current().chars.font < 0) Current().chars.font = value;
        break;
    case RtfKeyword::DefaultTab:
        if (value > 0) defaultTab_ = value;
        break;
    case RtfKeyword::UnicodeSkip: Current().unicodeSkip = std::max(value, 0); break;
    case RtfKeyword::Unicode: OnUnicode(value); break;
    default: break;
    }
}

void RtfParser::OnDestinationWord(RtfKeyword keyword) {
    RtfGroupState& state = Current();
    switch (keyword) {
    case RtfKeyword::FontTable: state.destination = RtfDestination::FontTable; break;
    case RtfKeyword::ColorTable: state.destination = RtfDestination::ColorTable; break;
    case RtfKeyword::Picture:
        state.destination = RtfDestination::Picture;
        picture_ = RtfPicture();
        break;
    case RtfKeyword::Field:
        // Groups beyond the deepest share its state, so they could not end the field.
        if (overflowDepth_ > 0) return StartSkipping();
        state.field = int(fields_.size());
        fields_.emplace_back();
        break;
    case RtfKeyword::FieldInstruction:
        if (state.field < 0) StartSkipping();
        else state.destination = RtfDestination::FieldInstruction;
        break;
    case RtfKeyword::FieldResult:
        state.destination = RtfDestination::Text;
        if (state.field >= 0) {
            const QString& target = fields_[size_t(state.field)].Target();
            if (!target.isEmpty()) state.chars.href = target;
        }
        break;
    case RtfKeyword::UnicodePair: state.destination = RtfDestination::UnicodePair; break;
    case RtfKeyword::ListLabel:
        if (state.listLabel || state.destination != RtfDestination::Text) break;
        FlushRun();
        labelStart_ = paragraph_.size();
        state.listLabel = true;
        break;
    case RtfKeyword::ShapePicture: state.picturesBeforePreferred = picturesShown_; break;
    case RtfKeyword::PictureFallback:
        if (std::exchange(preferredPictureShown_, false)) StartSkipping();
        break;
    case RtfKeyword::Shape: OpenShape(state); break;
    case RtfKeyword::ShapeInstance: case RtfKeyword::ShapeProperty: case RtfKeyword::ShapePropertyName:
    case RtfKeyword::ShapePropertyValue: OpenShapeProperty(keyword, state); break;
    case RtfKeyword::ShapeResult:
        if (state.shape >= 0 && picturesShown_ > shapes_[size_t(state.shape)].picturesBefore) StartSkipping();
        break;
    case RtfKeyword::SkippedDestination: StartSkipping(); break;
    default: break;  // \nesttableprops, \ud: their content is read as it comes
    }
}

void RtfParser::OpenShape(RtfGroupState& state) {
    if (overflowDepth_ > 0 || shapes_.size() >= kMaxShapeNesting) return StartSkipping();
    RtfShape shape;
    shape.inGroup = state.shape >= 0;
    shape.picturesBefore = picturesShown_;
    state.shape = int(shapes_.size());
    shapes_.push_back(shape);
}

// Of a shape's properties ({\sp{\sn name}{\sv value}}) only the picture (pib) is read; the rest
// of the shape's instructions are for drawing it, never text.
void RtfParser::OpenShapeProperty(RtfKeyword keyword, RtfGroupState& state) {
    if (state.shape < 0) return StartSkipping();
    RtfShape& shape = shapes_[size_t(state.shape)];
    switch (keyword) {
    case RtfKeyword::ShapeInstance: state.destination = RtfDestination::ShapeInstance; break;
    case RtfKeyword::ShapeProperty: shape.propertyName.clear(); break;
    case RtfKeyword::ShapePropertyName: state.destination = RtfDestination::ShapePropertyName; break;
    case RtfKeyword::ShapePropertyValue:
        if (shape.propertyName != QLatin1String("pib")) return StartSkipping();
        state.destination = RtfDestination::ShapePicture;
        break;
    default: break;
    }
}

void RtfParser::OnShapeWord(RtfKeyword keyword, int value) {
    const RtfGroupState& state = Current();
    if (state.destination != RtfDestination::ShapeInstance || state.shape < 0) return;
    RtfShape& shape = shapes_[size_t(state.shape)];
    switch (keyword) {
    case RtfKeyword::ShapeLeft: shape.left = value; break;
    case RtfKeyword::ShapeTop: shape.top = value; break;
    case RtfKeyword::ShapeRight: shape.right = value; break;
    case RtfKeyword::ShapeBottom: shape.bottom = value; break;
    default: break;
    }
}

void RtfParser::OnTableEntryWord(RtfKeyword keyword, int value) {
    RtfGroupState& state = Current();
    if (keyword == RtfKeyword::Font) {
        if (state.destination == RtfDestination::FontTable) fonts_.Begin(value);
        else state.chars.font = value;
        return;
    }
    if (state.destination == RtfDestination::ColorTable) {
        if (keyword == RtfKeyword::Red) colors_.SetRed(value);
        if (keyword == RtfKeyword::Green) colors_.SetGreen(value);
        if (keyword == RtfKeyword::Blue) colors_.SetBlue(value);
        return;
    }
    RtfFontTable::Font* font = state.destination == RtfDestination::FontTable ? fonts_.Current() : nullptr;
    if (!font) return;
    switch (keyword) {
    case RtfKeyword::FontCharset: font->charset = value; break;
    case RtfKeyword::FontCodePage: font->codePage = value; break;
    case RtfKeyword::FontFamilyRoman: font->family = QFont::Serif; break;
    case RtfKeyword::FontFamilySwiss: font->family = QFont::SansSerif; break;
    case RtfKeyword::FontFamilyModern: font->family = QFont::Monospace; break;
    case RtfKeyword::FontFamilyScript: font->family = QFont::Cursive; break;
    case RtfKeyword::FontFamilyDecor: font->family = QFont::Decorative; break;
    default: break;
    }
}

void RtfParser::OnCharacterWord(RtfKeyword keyword, const RtfToken& token) {
    RtfCharState& chars = Current().chars;
    const bool on = IsOn(token);
    const auto underline = [&](RtfUnderline style) { chars.underline = on ? style : RtfUnderline::None; };
    switch (keyword) {
    case RtfKeyword::Plain: {
        const QString href = chars.href;
        chars = RtfCharState();
        chars.font = defaultFont_;
        chars.href = href;
        break;
    }
    case RtfKeyword::Bold: chars.bold = on; break;
    case RtfKeyword::Italic: chars.italic = on; break;
    case RtfKeyword::Strike: chars.strike = on; break;
    case RtfKeyword::Hidden: chars.hidden = on; break;
    case RtfKeyword::Underline: underline(RtfUnderline::Single); break;
    case RtfKeyword::UnderlineDotted: underline(RtfUnderline::Dotted); break;
    case RtfKeyword::UnderlineDashed: underline(RtfUnderline::Dashed); break;
    case RtfKeyword::UnderlineWave: underline(RtfUnderline::Wave); break;
    case RtfKeyword::UnderlineDouble: underline(RtfUnderline::Double); break;
    case RtfKeyword::UnderlineNone: chars.underline = RtfUnderline::None; break;
    case RtfKeyword::Superscript: chars.script = on ? RtfScript::Super : RtfScript::Normal; break;
    case RtfKeyword::Subscript: chars.script = on ? RtfScript::Sub : RtfScript::Normal; break;
    case RtfKeyword::NoSuperSub: chars.script = RtfScript::Normal; break;
    case RtfKeyword::FontSize:
        chars.fontSize = token.parameter > 0 ? std::min(token.parameter, kLargestFontSize) : 24;
        break;
    case RtfKeyword::Foreground: chars.foreground = token.parameter; break;
    case RtfKeyword::Background: chars.background = token.parameter; break;
    case RtfKeyword::AllCaps: chars.caps = on ? RtfCaps::All : RtfCaps::None; break;
    case RtfKeyword::SmallCaps: chars.caps = on ? RtfCaps::Small : RtfCaps::None; break;
    default: break;
    }
}

void RtfParser::OnParagraphWord(RtfKeyword keyword, const RtfToken& token) {
    RtfParaState& para = Current().para;
    const int value = token.parameter;
    switch (keyword) {
    case RtfKeyword::ParagraphDefaults: para = RtfParaState(); break;
    case RtfKeyword::Paragraph: case RtfKeyword::Section: OnParagraphEnd(false); break;
    case RtfKeyword::Page: OnParagraphEnd(true); break;
    case RtfKeyword::AlignLeft: para.alignment = RtfAlignment::Left; break;
    case RtfKeyword::AlignRight: para.alignment = RtfAlignment::Right; break;
    case RtfKeyword::AlignCenter: para.alignment = RtfAlignment::Center; break;
    case RtfKeyword::AlignJustify: para.alignment = RtfAlignment::Justify; break;
    case RtfKeyword::LeftIndent: para.leftIndent = value; break;
    case RtfKeyword::RightIndent: para.rightIndent = value; break;
    case RtfKeyword::FirstIndent: para.firstIndent = value; break;
    case RtfKeyword::SpaceBefore: para.spaceBefore = value; break;
    case RtfKeyword::SpaceAfter: para.spaceAfter = value; break;
    case RtfKeyword::LineSpacing: para.lineSpacing = value; break;
    case RtfKeyword::LineMultiple: para.lineMultiple = IsOn(token); break;
    case RtfKeyword::InTable: para.inTable = true; break;
    case RtfKeyword::NestLevel: para.nestLevel = value; break;
    case RtfKeyword::PageBreakBefore: para.pageBreakBefore = IsOn(token); break;
    case RtfKeyword::TabStop:
        if (para.tabStops.size() < kMaxTabStops) para.tabStops.append(value);
        break;
    default: break;
    }
}

void RtfParser::OnTableWord(RtfKeyword keyword, int value) {
    const int level = std::max(1, CurrentLevel());
    RtfRowDefinition& row = RowDefinition(level);
    switch (keyword) {
    case RtfKeyword::RowDefaults: row = RtfRowDefinition(); break;
    case RtfKeyword::CellEdge:
        row.next.rightEdge = value;
        if (row.cells.size() < RtfDocumentBuilder::kMaxColumns) row.cells.append(row.next);
        row.next = RtfCellDefinition();
        row.borderSide = -1;
        break;
    case RtfKeyword::Cell: OnCellEnd(1); break;
    case RtfKeyword::NestedCell: OnCellEnd(std::max(2, level)); break;
    case RtfKeyword::Row: OnRowEnd(1); break;
    case RtfKeyword::NestedRow: OnRowEnd(std::max(2, level)); break;
    case RtfKeyword::RowGap: row.gap = value; break;
    case RtfKeyword::RowLeft: row.left = value; break;
    case RtfKeyword::CellBorderTop: row.borderSide = RtfCellDefinition::Top; break;
    case RtfKeyword::CellBorderLeft: row.borderSide = RtfCellDefinition::Left; break;
    case RtfKeyword::CellBorderBottom: row.borderSide = RtfCellDefinition::Bottom; break;
    case RtfKeyword::CellBorderRight: row.borderSide = RtfCellDefinition::Right; break;
    case RtfKeyword::OtherBorder: row.borderSide = -1; break;
    case RtfKeyword::BorderLine: case RtfKeyword::BorderNone: case RtfKeyword::BorderWidth:
        if (row.borderSide < 0) break;
        if (keyword == RtfKeyword::BorderWidth) row.next.edges[size_t(row.borderSide)].width = value;
        else row.next.edges[size_t(row.borderSide)].line = keyword == RtfKeyword::BorderLine;
        break;
    case RtfKeyword::CellBackground: row.next.background = colors_.At(value); break;
    case RtfKeyword::CellMergeFirst: row.next.mergeFirst = true; break;
    case RtfKeyword::CellMerge: row.next.merged = true; break;
    case RtfKeyword::CellVerticalMergeFirst: row.next.verticalMergeFirst = true; break;
    case RtfKeyword::CellVerticalMerge: row.next.verticallyMerged = true; break;
    default: break;
    }
}

void RtfParser::OnPictureWord(RtfKeyword keyword, int value) {
    if (Current().destination != RtfDestination::Picture) return;
    switch (keyword) {
    case RtfKeyword::PngBlip: picture_.SetFormat(RtfPicture::Format::Png); break;
    case RtfKeyword::JpegBlip: picture_.SetFormat(RtfPicture::Format::Jpeg); break;
    case RtfKeyword::EmfBlip: picture_.SetFormat(RtfPicture::Format::Emf); break;
    case RtfKeyword::WindowsMetafile: picture_.SetFormat(RtfPicture::Format::Wmf); break;
    case RtfKeyword::DeviceBitmap: picture_.SetFormat(RtfPicture::Format::Dib); break;
    case RtfKeyword::OtherPictureFormat: picture_.SetFormat(RtfPicture::Format::Unknown); break;
    case RtfKeyword::PictureWidth: picture_.SetNaturalWidth(value); break;
    case RtfKeyword::PictureHeight: picture_.SetNaturalHeight(value); break;
    case RtfKeyword::PictureGoalWidth: picture_.SetGoalWidth(value); break;
    case RtfKeyword::PictureGoalHeight: picture_.SetGoalHeight(value); break;
    case RtfKeyword::PictureScaleX: picture_.SetScaleX(value); break;
    case RtfKeyword::PictureScaleY: picture_.SetScaleY(value); break;
    default: break;
    }
}

void RtfParser::OnUnicode(int32_t value) {
    int64_t code = value < 0 ? int64_t(value) + 65536 : value;
    if (code < 0 || code > 0x10FFFF) code = 0xFFFD;
    const int codePage = CodePage();
    const bool symbolFont = codePage == CodePage::kSymbol || codePage == CodePage::kWingdings;
    if (symbolFont && code >= 0xF000 && code <= 0xF0FF) code = decoder_.SymbolCharacter(codePage, char16_t(code));
    if (code > 0xFFFF) {
        EmitCharacter(QChar::highSurrogate(char32_t(code)));
        EmitCharacter(QChar::lowSurrogate(char32_t(code)));
    } else {
        EmitCharacter(char16_t(code));
    }
    fallbackToSkip_ = Current().unicodeSkip;
}

void RtfParser::EmitCharacter(char16_t character) {
    RtfGroupState& state = Current();
    switch (state.destination) {
    case RtfDestination::Text:
        if (state.chars.hidden) return;
        PrepareRun();
        AppendToRun(character);
        break;
    case RtfDestination::FontTable: fonts_.AppendNameCharacter(character, decoder_, documentCodePage_); break;
    case RtfDestination::FieldInstruction:
        if (state.field >= 0) {
            const QChar c(character);
            fields_[size_t(state.field)].AppendInstruction(QStringView(&c, 1));
        }
        break;
    default: break;
    }
}

void RtfParser::EmitBytes(std::string_view bytes) {
    RtfGroupState& state = Current();
    if (state.destination == RtfDestination::FieldInstruction) {
        if (state.field >= 0) AppendToInstruction(fields_[size_t(state.field)], bytes);
        return;
    }
    if (state.chars.hidden) return;
    PrepareRun();
    const int codePage = CodePage();
    if (CodePage::IsMultiByte(codePage)) {
        if (runBytesCodePage_ != codePage) DecodePendingBytes();
        runBytesCodePage_ = codePage;
        runBytes_.append(bytes);
        return;
    }
    DecodePendingBytes();
    ResolveDanglingSurrogate();
    decoder_.Append(runText_, bytes, codePage);
}

void RtfParser::AppendToInstruction(RtfField& field, std::string_view bytes) {
    if (!field.TakesInstruction()) return;
    QString text;
    decoder_.Append(text, bytes, CodePage());
    field.AppendInstruction(text);
}

// Starts a new run when the character state differs from the one the current run was read in.
void RtfParser::PrepareRun() {
    const RtfCharState& chars = Current().chars;
    if (chars == runState_) return;
    FlushRun();
    runState_ = chars;
}

void RtfParser::AppendToRun(char16_t character) {
    DecodePendingBytes();
    if (QChar::isLowSurrogate(character) && danglingHighSurrogate_) {
        runText_.append(QChar(std::exchange(danglingHighSurrogate_, 0)));
        runText_.append(QChar(character));
        return;
    }
    ResolveDanglingSurrogate();
    if (QChar::isHighSurrogate(character)) {
        danglingHighSurrogate_ = character;
        return;
    }
    runText_.append(QChar::isLowSurrogate(character) ? QChar(QChar::ReplacementCharacter) : QChar(character));
}

void RtfParser::DecodePendingBytes() {
    if (runBytes_.empty()) return;
    ResolveDanglingSurrogate();
    decoder_.Append(runText_, runBytes_, runBytesCodePage_);
    runBytes_.clear();
}

// Half of a surrogate pair without its other half is no character; it shows as a replacement.
void RtfParser::ResolveDanglingSurrogate() {
    if (!danglingHighSurrogate_) return;
    runText_.append(QChar(QChar::ReplacementCharacter));
    danglingHighSurrogate_ = 0;
}

void RtfParser::FlushRun() {
    DecodePendingBytes();
    ResolveDanglingSurrogate();
    if (runText_.isEmpty()) return;
    paragraph_.push_back({std::exchange(runText_, QString()), CharFormat(runState_), {}, {}});
}

// A picture in the text, or a shape's, shown in the shape's box where it gives one.
void RtfParser::InsertPicture() {
    const RtfGroupState& state = Current();
    const bool anchored = state.destination == RtfDestination::ShapePicture && state.shape >= 0;
    if (state.destination != RtfDestination::Text && !anchored) return;
    if (anchored) picture_.SetBox(shapes_[size_t(state.shape)].Box());
    RtfPicture picture = std::exchange(picture_, RtfPicture());
    const QSizeF shown = picture.ShownSize();
    if (shown.isEmpty()) return;
    const QString name = pictures_.Add(std::move(picture));
    if (name.isEmpty()) return;
    ++picturesShown_;
    FlushRun();
    paragraph_.push_back({{}, {}, name, shown, anchored});
}

void RtfParser::OnParagraphEnd(bool pageBreakAfter) {
    if (Current().destination != RtfDestination::Text) return;
    WriteParagraphContent(CurrentLevel());
    builder_.EndParagraph(BlockFormat(), CharFormat(Current().chars), pageBreakAfter);
}

void RtfParser::OnCellEnd(int level) {
    if (Current().destination != RtfDestination::Text) return;
    WriteParagraphContent(level);
    builder_.EndCell(level, BlockFormat(), RowDefinition(level));
}

void RtfParser::OnRowEnd(int level) {
    if (Current().destination != RtfDestination::Text) return;
    FlushRun();
    // Text of a table paragraph left before \row without its \cell still belongs to the row.
    if (!paragraph_.empty() && CurrentLevel() >= level) OnCellEnd(level);
    builder_.EndRow(level, RowDefinition(level));
}

void RtfParser::WriteParagraphContent(int level) {
    FlushRun();
    preferredPictureShown_ = false;
    builder_.EnterTableLevel(level, RowDefinition(level));
    const bool anchors = std::any_of(paragraph_.begin(), paragraph_.end(), [](const Piece& p) { return p.anchored; });
    if (anchors) {
        WriteAnchoredParagraphs();
    } else {
        for (const Piece& piece : paragraph_) {
            if (piece.picture.isEmpty()) builder_.InsertText(piece.text, piece.format);
            else builder_.InsertPicture(piece.picture, piece.size);
        }
    }
    paragraph_.clear();
}

// Each anchored picture takes a paragraph of its own, in the paragraph's format, where it is
// anchored; the text before and after it goes on in paragraphs of their own. Spaces beside an
// anchored picture would only make empty lines.
void RtfParser::WriteAnchoredParagraphs() {
    bool written = false;       // the paragraph being written has something in it
    bool afterAnchored = false;  // ... and that is an anchored picture
    const auto breakParagraph = [&] {
        if (written) builder_.EndParagraph(BlockFormat(), CharFormat(Current().chars), false);
        written = false;
    };
    for (const Piece& piece : paragraph_) {
        if (IsBlank(piece)) continue;
        if (piece.anchored || afterAnchored) breakParagraph();
        if (piece.picture.isEmpty()) builder_.InsertText(piece.text, piece.format);
        else builder_.InsertPicture(piece.picture, piece.size);
        written = true;
        afterAnchored = piece.anchored;
    }
}

// The last paragraph needs no mark: what was read of it is written with the properties in force.
void RtfParser::FinishDocument() {
    if (std::exchange(documentFinished_, true)) return;
    FlushRun();
    if (!paragraph_.empty()) WriteParagraphContent(CurrentLevel());
    builder_.Finish(BlockFormat());
    QTextOption option = document_.defaultTextOption();
    option.setTabStopDistance(defaultTab_ / kTwipsPerPixel);
    document_.setDefaultTextOption(option);
}

int RtfParser::CodePage() { return fonts_.CodePage(Current().chars.font, documentCodePage_); }

const QTextCharFormat& RtfParser::CharFormat(const RtfCharState& state) {
    if (!charFormatValid_ || !(state == formatState_)) {
        charFormat_ = RtfCharFormat(state, fonts_, colors_);
        formatState_ = state;
        charFormatValid_ = true;
    }
    return charFormat_;
}

const QTextBlockFormat& RtfParser::BlockFormat() {
    const RtfParaState& para = Current().para;
    if (!blockFormatValid_ || !(para == blockState_)) {
        blockFormat_ = RtfBlockFormat(para);
        blockState_ = para;
        blockFormatValid_ = true;
    }
    return blockFormat_;
}
