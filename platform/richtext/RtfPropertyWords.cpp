/*
 * Applies formatting control words to the character, paragraph or row state passed in; a keyword
 * that a function does not handle leaves its state unchanged. Character and paragraph words take
 * effect at once. Row words work in sequence: they gather the properties of a cell in row.next
 * until the word for its right edge appends it to the row, and border words act on the side
 * selected last.
 */
#include "platform/richtext/RtfPropertyWords.h"

#include "platform/richtext/RtfDocumentBuilder.h"
#include "platform/richtext/RtfFontAndColorTables.h"

#include <algorithm>

namespace {

// The largest font size Word accepts, in half-points.
constexpr int kLargestFontSize = 3276;

// For on/off words a missing number means on: \b and \b1 set bold, \b0 clears it.
bool IsOn(const RtfToken& token) { return !token.hasParameter || token.parameter != 0; }

}  // namespace

void ApplyCharacterWord(RtfCharState& chars, RtfKeyword keyword, const RtfToken& token, int defaultFont) {
    const bool on = IsOn(token);
    // There is one underline field for all styles, so switching any style off removes whichever
    // one is set.
    const auto underline = [&](RtfUnderline style) { chars.underline = on ? style : RtfUnderline::None; };
    switch (keyword) {
    case RtfKeyword::Plain: {
        // The link target is carried across the reset, so returning to plain formatting does not
        // end a link.
        const QString href = chars.href;
        chars = RtfCharState();
        chars.font = defaultFont;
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
    // Superscript and subscript share one field: the later word replaces the earlier, and
    // switching either off returns to normal.
    case RtfKeyword::Superscript: chars.script = on ? RtfScript::Super : RtfScript::Normal; break;
    case RtfKeyword::Subscript: chars.script = on ? RtfScript::Sub : RtfScript::Normal; break;
    case RtfKeyword::NoSuperSub: chars.script = RtfScript::Normal; break;
    case RtfKeyword::FontSize:
        // Sizes are in half-points, so zero or a negative number gives 24, which is 12 points, and
        // 5000 is cut to 3276.
        chars.fontSize = token.parameter > 0 ? std::min(token.parameter, kLargestFontSize) : 24;
        break;
    // The number is stored as given, without a look at the colour table.
    case RtfKeyword::Foreground: chars.foreground = token.parameter; break;
    case RtfKeyword::Background: chars.background = token.parameter; break;
    case RtfKeyword::AllCaps: chars.caps = on ? RtfCaps::All : RtfCaps::None; break;
    case RtfKeyword::SmallCaps: chars.caps = on ? RtfCaps::Small : RtfCaps::None; break;
    default: break;
    }
}

void ApplyParagraphWord(RtfParaState& para, RtfKeyword keyword, const RtfToken& token) {
    const int value = token.parameter;
    switch (keyword) {
    // This also clears the table flag, the nesting level, the tab stops and the mark that indents
    // were given.
    case RtfKeyword::ParagraphDefaults: para = RtfParaState(); break;
    case RtfKeyword::AlignLeft: para.alignment = RtfAlignment::Left; break;
    case RtfKeyword::AlignRight: para.alignment = RtfAlignment::Right; break;
    case RtfKeyword::AlignCenter: para.alignment = RtfAlignment::Center; break;
    case RtfKeyword::AlignJustify: para.alignment = RtfAlignment::Justify; break;
    case RtfKeyword::LeftIndent:
        para.leftIndent = value;
        // Set even when the value is 0, which keeps an explicit zero indent distinct from none
        // given. The right indent does not set it.
        para.indentsGiven = true;
        break;
    case RtfKeyword::RightIndent: para.rightIndent = value; break;
    case RtfKeyword::FirstIndent:
        para.firstIndent = value;
        para.indentsGiven = true;
        break;
    case RtfKeyword::SpaceBefore: para.spaceBefore = value; break;
    case RtfKeyword::SpaceAfter: para.spaceAfter = value; break;
    case RtfKeyword::LineSpacing: para.lineSpacing = value; break;
    case RtfKeyword::LineMultiple: para.lineMultiple = IsOn(token); break;
    case RtfKeyword::InTable: para.inTable = true; break;
    case RtfKeyword::NestLevel: para.nestLevel = value; break;
    case RtfKeyword::PageBreakBefore: para.pageBreakBefore = IsOn(token); break;
    case RtfKeyword::TabStop:
        // Stops are kept in the order they arrive, and those past the limit are dropped.
        if (para.tabStops.size() < kRtfMaxTabStops) para.tabStops.append(value);
        break;
    default: break;
    }
}

void ApplyRowWord(RtfRowDefinition& row, RtfKeyword keyword, int value, const RtfColorTable& colors) {
    switch (keyword) {
    case RtfKeyword::RowDefaults: row = RtfRowDefinition(); break;
    case RtfKeyword::CellEdge:
        // The edge comes last in a cell's definition. Edges at 2000 and 5000 make two cells, the
        // second holding just the properties written after 2000.
        row.next.rightEdge = value;
        if (row.cells.size() < RtfDocumentBuilder::kMaxColumns) row.cells.append(row.next);
        // Starts afresh even when the row is full and the cell was dropped, so its properties do
        // not carry over.
        row.next = RtfCellDefinition();
        // No side is selected for the new cell, so border words are ignored until one is named.
        row.borderSide = -1;
        break;
    case RtfKeyword::RowGap: row.gap = value; break;
    case RtfKeyword::RowLeft: row.left = value; break;
    case RtfKeyword::CellBorderTop: row.borderSide = RtfCellDefinition::Top; break;
    case RtfKeyword::CellBorderLeft: row.borderSide = RtfCellDefinition::Left; break;
    case RtfKeyword::CellBorderBottom: row.borderSide = RtfCellDefinition::Bottom; break;
    case RtfKeyword::CellBorderRight: row.borderSide = RtfCellDefinition::Right; break;
    // Deselecting the side keeps the line and width words that follow from changing the cell side
    // named before.
    case RtfKeyword::OtherBorder: row.borderSide = -1; break;
    case RtfKeyword::BorderLine:
    case RtfKeyword::BorderNone:
    case RtfKeyword::BorderWidth:
        // Also guards the indexing below, where -1 cast to size_t would lie far outside the edges.
        if (row.borderSide < 0) break;
        // Width and line are separate values, so they may come in either order, and BorderNone
        // clears the line but leaves the width.
        if (keyword == RtfKeyword::BorderWidth) row.next.edges[size_t(row.borderSide)].width = value;
        else row.next.edges[size_t(row.borderSide)].line = keyword == RtfKeyword::BorderLine;
        break;
    // Looked up at once, unlike character colours, so the colour table must have been read before
    // this word.
    case RtfKeyword::CellBackground: row.next.background = colors.At(value); break;
    // The merge flags are set here and never cleared one by one; they go when row.next is replaced
    // at the cell's edge or the row is reset.
    case RtfKeyword::CellMergeFirst: row.next.mergeFirst = true; break;
    case RtfKeyword::CellMerge: row.next.merged = true; break;
    case RtfKeyword::CellVerticalMergeFirst: row.next.verticalMergeFirst = true; break;
    case RtfKeyword::CellVerticalMerge: row.next.verticallyMerged = true; break;
    default: break;
    }
}
