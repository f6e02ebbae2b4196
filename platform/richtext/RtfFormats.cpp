/*
 * Translates the reader's character and paragraph states into Qt text formats. Properties at their
 * default are mostly left unset, so the document's own defaults apply to them. The cache sits in
 * front of the two conversion functions and runs them only for a state it does not hold; its
 * character formats also depend on the font and colour tables, so they must be dropped when those
 * change.
 */
#include "platform/richtext/RtfFormats.h"

#include "platform/richtext/RtfFontAndColorTables.h"

#include <QTextOption>
#include <algorithm>

namespace {

// An inch has 1440 twips and 96 pixels, and 1440 / 96 = 15.
constexpr double kTwipsPerPixel = 15.0;
// A single line in twips: \sl240\slmult1 is single spacing.
constexpr double kSingleLineTwips = 240.0;
// Lengths and sizes beyond these come only from damaged files; they are shown at these.
constexpr double kLargestLength = 16384.0;
constexpr double kLargestPointSize = 1638.0;

// The limit holds in both directions, since indents may be negative. 720 twips give 48 pixels.
double Pixels(double twips) { return std::clamp(twips / kTwipsPerPixel, -kLargestLength, kLargestLength); }

QTextCharFormat::UnderlineStyle UnderlineStyle(RtfUnderline underline) {
    switch (underline) {
    case RtfUnderline::None: return QTextCharFormat::NoUnderline;
    case RtfUnderline::Dotted: return QTextCharFormat::DotLine;
    case RtfUnderline::Dashed: return QTextCharFormat::DashUnderline;
    case RtfUnderline::Wave: return QTextCharFormat::WaveUnderline;
    case RtfUnderline::Single:
    // Qt has no double underline, so a double one is drawn as a single line.
    case RtfUnderline::Double: break;
    }
    return QTextCharFormat::SingleUnderline;
}

QTextCharFormat::VerticalAlignment VerticalAlignment(RtfScript script) {
    switch (script) {
    case RtfScript::Super: return QTextCharFormat::AlignSuperScript;
    case RtfScript::Sub: return QTextCharFormat::AlignSubScript;
    case RtfScript::Normal: break;
    }
    return QTextCharFormat::AlignNormal;
}

QFont::Capitalization Capitalization(RtfCaps caps) {
    switch (caps) {
    case RtfCaps::All: return QFont::AllUppercase;
    case RtfCaps::Small: return QFont::SmallCaps;
    case RtfCaps::None: break;
    }
    return QFont::MixedCase;
}

Qt::Alignment Alignment(RtfAlignment alignment) {
    switch (alignment) {
    case RtfAlignment::Right: return Qt::AlignRight;
    case RtfAlignment::Center: return Qt::AlignHCenter;
    case RtfAlignment::Justify: return Qt::AlignJustify;
    case RtfAlignment::Left: break;
    }
    return Qt::AlignLeft;
}

void SetFont(QTextCharFormat& format, const RtfFontTable::Font* font) {
    // A symbol font's bytes were turned into the characters they show, which any font has; the
    // symbol font itself, where a system has one, would draw them as other glyphs.
    if (!font || font->name.isEmpty() || font->charset == 2) return;
    format.setFontFamilies(QStringList{font->name});
    // The hint lets Qt choose a similar font where the named one is not installed.
    format.setFontStyleHint(font->family);
}

void SetLineSpacing(QTextBlockFormat& format, const RtfParaState& state) {
    // Zero means automatic spacing, so the format keeps Qt's own line height.
    if (state.lineSpacing == 0) return;
    if (state.lineMultiple && state.lineSpacing > 0) {
        // \sl360\slmult1 gives 360 / 240 * 100 = 150 percent; the cap of 1000 percent keeps
        // damaged values from pushing lines far apart.
        format.setLineHeight(std::min(state.lineSpacing / kSingleLineTwips * 100.0, 1000.0),
                             QTextBlockFormat::ProportionalHeight);
    } else if (state.lineSpacing > 0) {
        format.setLineHeight(Pixels(state.lineSpacing), QTextBlockFormat::MinimumHeight);
    } else {
        // A negative value is an exact height: -300 gives 20 pixels. Converting to double before
        // negating avoids overflow for the smallest int.
        format.setLineHeight(Pixels(-double(state.lineSpacing)), QTextBlockFormat::FixedHeight);
    }
}

// Qt measures tab positions from where a paragraph's first line starts, Word from the margin; and
// Word stops at a hanging indent as if it were a tab, which is how list labels line up.
void SetTabs(QTextBlockFormat& format, const RtfParaState& state) {
    // With a left indent of 720 and a first indent of -360 the line starts at 360, so the stop
    // added at 720 lies 360 twips, or 24 pixels, into the line. The sum is made in double so that
    // extreme indents cannot overflow.
    const double lineStart = double(state.leftIndent) + state.firstIndent;
    QList<int> stops = state.tabStops;
    if (state.firstIndent < 0) stops.append(state.leftIndent);
    std::sort(stops.begin(), stops.end());
    // unique removes only neighbours that are equal, so the sort has to come first. The indent
    // added above may repeat a stop of the paragraph.
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    QList<QTextOption::Tab> tabs;
    for (const int stop : stops) {
        // A stop at or before the start of the line cannot be reached by a tab and would get a
        // zero or negative position.
        if (stop > lineStart) tabs.append(QTextOption::Tab(Pixels(stop - lineStart), QTextOption::LeftTab));
    }
    if (!tabs.isEmpty()) format.setTabPositions(tabs);
}

}  // namespace

QTextCharFormat RtfCharFormat(const RtfCharState& state, const RtfFontTable& fonts, const RtfColorTable& colors) {
    QTextCharFormat format;
    SetFont(format, fonts.Find(state.font));
    // The state holds half-points: 24 becomes 12 points. The lower bound keeps a zero or negative
    // size away from Qt, which needs a positive one.
    format.setFontPointSize(std::clamp(state.fontSize / 2.0, 1.0, kLargestPointSize));
    if (state.bold) format.setFontWeight(QFont::Bold);
    if (state.italic) format.setFontItalic(true);
    if (state.strike) format.setFontStrikeOut(true);
    if (state.underline != RtfUnderline::None) format.setUnderlineStyle(UnderlineStyle(state.underline));
    if (state.script != RtfScript::Normal) format.setVerticalAlignment(VerticalAlignment(state.script));
    if (state.caps != RtfCaps::None) format.setFontCapitalization(Capitalization(state.caps));
    if (const QColor color = colors.At(state.foreground); color.isValid()) format.setForeground(color);
    // Index 0 means no background here, even if the table gives entry 0 a colour; for the
    // foreground above, entry 0 is used when it is valid.
    if (const QColor color = colors.At(state.background); state.background > 0 && color.isValid())
        format.setBackground(color);
    if (!state.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(state.href);
    }
    return format;
}

QTextBlockFormat RtfBlockFormat(const RtfParaState& state) {
    QTextBlockFormat format;
    format.setAlignment(Alignment(state.alignment));
    // Margins are cut off at zero, but the first-line indent below may be negative, as a hanging
    // indent needs.
    format.setLeftMargin(std::max(0.0, Pixels(state.leftIndent)));
    format.setRightMargin(std::max(0.0, Pixels(state.rightIndent)));
    format.setTextIndent(Pixels(state.firstIndent));
    format.setTopMargin(std::max(0.0, Pixels(state.spaceBefore)));
    format.setBottomMargin(std::max(0.0, Pixels(state.spaceAfter)));
    SetLineSpacing(format, state);
    if (state.pageBreakBefore) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    SetTabs(format, state);
    return format;
}

const QTextCharFormat& RtfFormatCache::CharFormat(const RtfCharState& state) {
    // Only the first charFormatsKept_ slots are looked at; after TablesChanged that is none,
    // though the old formats still lie in the array.
    for (size_t kept = 0; kept < charFormatsKept_; ++kept)
        if (charFormats_[kept].state == state) return charFormats_[kept].format;
    // Slots are reused in the order they were filled, and finding a state does not renew its slot.
    // The reference returned shows another state's format once its slot is taken again.
    KeptCharFormat& made = charFormats_[nextCharFormat_];
    made = {state, RtfCharFormat(state, fonts_, colors_)};
    nextCharFormat_ = (nextCharFormat_ + 1) % kCharFormatsKept;
    charFormatsKept_ = std::min(charFormatsKept_ + 1, kCharFormatsKept);
    return made.format;
}

const QTextBlockFormat& RtfFormatCache::BlockFormat(const RtfParaState& state) {
    // The flag is needed for the first call: a default state would equal the untouched blockState_
    // and get a format that was never made. No table takes part in paragraph formats, so
    // TablesChanged leaves this one alone.
    if (!blockFormatValid_ || !(state == blockState_)) {
        blockFormat_ = RtfBlockFormat(state);
        blockState_ = state;
        blockFormatValid_ = true;
    }
    return blockFormat_;
}
