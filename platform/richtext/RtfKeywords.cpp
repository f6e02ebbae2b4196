/*
 * Turns the name of an RTF control word into the keyword the reader acts on, and sorts keywords
 * into groups that can be handled together. The constant table is the only source of names; the
 * first lookup copies it into a hash map and later ones search that map. Many names share a
 * keyword, and an entry can carry a character or a number style besides. GroupOf does not consult
 * the table: it depends on the order in which RtfKeyword declares its values, so a new word may
 * need a row here and a fitting place in that enumeration.
 */
#include "platform/richtext/RtfKeywords.h"

#include "platform/richtext/RtfNumbering.h"

#include <unordered_map>

namespace {

using K = RtfKeyword;

// One row of the table. The entry is filled by position: the keyword, then a character, then a
// number style stored as uint8_t, with 0 in the character's place where only a style is given, as
// for pndec. Parts left out take their defaults. Names are written without the backslash and
// without the number that may follow, so \li720 is found under "li". Each name views a string
// literal, which lives as long as the program, and that is what lets the map use these views as
// keys without copying the text.
struct Named {
    std::string_view name;
    RtfKeywordEntry entry;
};

// clang-format off
constexpr Named kKeywords[] = {
    {"ansi", {K::Ansi}}, {"mac", {K::Mac}}, {"pc", {K::Pc}}, {"pca", {K::Pca}},
    {"ansicpg", {K::AnsiCodePage}}, {"deff", {K::DefaultFont}}, {"deftab", {K::DefaultTab}},
    {"uc", {K::UnicodeSkip}}, {"u", {K::Unicode}},
    {"ftnnar", {K::FootnoteNumbering, 0, uint8_t(RtfNumberStyle::Decimal)}},
    {"ftnnalc", {K::FootnoteNumbering, 0, uint8_t(RtfNumberStyle::LowerLetter)}},
    {"ftnnauc", {K::FootnoteNumbering, 0, uint8_t(RtfNumberStyle::UpperLetter)}},
    {"ftnnrlc", {K::FootnoteNumbering, 0, uint8_t(RtfNumberStyle::LowerRoman)}},
    {"ftnnruc", {K::FootnoteNumbering, 0, uint8_t(RtfNumberStyle::UpperRoman)}},
    {"ftnnchi", {K::FootnoteNumbering, 0, uint8_t(RtfNumberStyle::Symbols)}},
    {"aftnnar", {K::EndnoteNumbering, 0, uint8_t(RtfNumberStyle::Decimal)}},
    {"aftnnalc", {K::EndnoteNumbering, 0, uint8_t(RtfNumberStyle::LowerLetter)}},
    {"aftnnauc", {K::EndnoteNumbering, 0, uint8_t(RtfNumberStyle::UpperLetter)}},
    {"aftnnrlc", {K::EndnoteNumbering, 0, uint8_t(RtfNumberStyle::LowerRoman)}},
    {"aftnnruc", {K::EndnoteNumbering, 0, uint8_t(RtfNumberStyle::UpperRoman)}},
    {"aftnnchi", {K::EndnoteNumbering, 0, uint8_t(RtfNumberStyle::Symbols)}},
    {"ftnstart", {K::FootnoteStart}}, {"aftnstart", {K::EndnoteStart}},

    {"fonttbl", {K::FontTable}}, {"colortbl", {K::ColorTable}}, {"pict", {K::Picture}},
    {"field", {K::Field}}, {"fldinst", {K::FieldInstruction}}, {"fldrslt", {K::FieldResult}},
    {"shppict", {K::ShapePicture}}, {"nonshppict", {K::PictureFallback}}, {"shp", {K::Shape}},
    {"shpgrp", {K::Shape}}, {"shpinst", {K::ShapeInstance}}, {"sp", {K::ShapeProperty}},
    {"sn", {K::ShapePropertyName}}, {"sv", {K::ShapePropertyValue}}, {"shprslt", {K::ShapeResult}},
    {"nesttableprops", {K::NestedTableProperties}},
    {"upr", {K::UnicodePair}}, {"ud", {K::UnicodeVersion}}, {"listtext", {K::ListLabel}},
    {"pntext", {K::ListLabel}}, {"shptxt", {K::ShapeText}}, {"do", {K::DrawingObject}},
    {"dptxbxtext", {K::DrawingText}}, {"footnote", {K::Footnote}},
    {"listtable", {K::ListTable}}, {"listoverridetable", {K::ListTable}}, {"list", {K::List}},
    {"listlevel", {K::ListLevel}}, {"leveltext", {K::LevelText}}, {"levelnumbers", {K::LevelNumbers}},
    {"listoverride", {K::ListOverrideEntry}}, {"lfolevel", {K::ListOverrideLevel}},
    {"pn", {K::OldNumbering}}, {"pntxtb", {K::OldNumberingBefore}}, {"pntxta", {K::OldNumberingAfter}},

    // Text that belongs to the page layout, to comments, to the document's properties or to
    // definitions (styles, revisions), and data only another program can use.
    {"stylesheet", {K::SkippedDestination}}, {"info", {K::SkippedDestination}},
    {"header", {K::SkippedDestination}}, {"headerl", {K::SkippedDestination}},
    {"headerr", {K::SkippedDestination}}, {"headerf", {K::SkippedDestination}},
    {"footer", {K::SkippedDestination}}, {"footerl", {K::SkippedDestination}},
    {"footerr", {K::SkippedDestination}}, {"footerf", {K::SkippedDestination}},
    {"annotation", {K::SkippedDestination}},
    {"atnid", {K::SkippedDestination}}, {"atnauthor", {K::SkippedDestination}},
    {"ftnsep", {K::SkippedDestination}}, {"ftnsepc", {K::SkippedDestination}},
    {"ftncn", {K::SkippedDestination}}, {"aftnsep", {K::SkippedDestination}},
    {"aftnsepc", {K::SkippedDestination}}, {"aftncn", {K::SkippedDestination}},
    {"revtbl", {K::SkippedDestination}}, {"rsidtbl", {K::SkippedDestination}},
    {"filetbl", {K::SkippedDestination}}, {"pgdsctbl", {K::SkippedDestination}},
    {"nonesttables", {K::SkippedDestination}}, {"xe", {K::SkippedDestination}},
    {"listname", {K::SkippedDestination}},
    {"tc", {K::SkippedDestination}}, {"txe", {K::SkippedDestination}},
    {"rxe", {K::SkippedDestination}}, {"template", {K::SkippedDestination}},
    {"docvar", {K::SkippedDestination}},
    {"objdata", {K::SkippedDestination}},
    {"objclass", {K::SkippedDestination}}, {"objname", {K::SkippedDestination}},
    {"themedata", {K::SkippedDestination}}, {"colorschememapping", {K::SkippedDestination}},
    {"latentstyles", {K::SkippedDestination}}, {"datastore", {K::SkippedDestination}},
    {"xmlnstbl", {K::SkippedDestination}}, {"generator", {K::SkippedDestination}},
    {"private", {K::SkippedDestination}},
    {"comment", {K::SkippedDestination}}, {"title", {K::SkippedDestination}},
    {"subject", {K::SkippedDestination}}, {"author", {K::SkippedDestination}},
    {"operator", {K::SkippedDestination}}, {"keywords", {K::SkippedDestination}},
    {"doccomm", {K::SkippedDestination}},
    // AbiWord's own frame properties, written without the \* that would tell other readers to skip
    // them: settings for AbiWord's layout, never text.
    {"abiframeprops", {K::SkippedDestination}},

    {"f", {K::Font}}, {"fcharset", {K::FontCharset}}, {"cpg", {K::FontCodePage}},
    {"froman", {K::FontFamilyRoman}}, {"fswiss", {K::FontFamilySwiss}},
    {"fmodern", {K::FontFamilyModern}}, {"fscript", {K::FontFamilyScript}},
    {"fdecor", {K::FontFamilyDecor}}, {"red", {K::Red}}, {"green", {K::Green}}, {"blue", {K::Blue}},

    {"plain", {K::Plain}}, {"b", {K::Bold}}, {"i", {K::Italic}}, {"strike", {K::Strike}},
    {"striked", {K::Strike}}, {"v", {K::Hidden}}, {"ul", {K::Underline}},
    {"ulw", {K::Underline}}, {"ulth", {K::Underline}}, {"uld", {K::UnderlineDotted}},
    {"ulthd", {K::UnderlineDotted}}, {"uldash", {K::UnderlineDashed}},
    {"uldashd", {K::UnderlineDashed}}, {"uldashdd", {K::UnderlineDashed}},
    {"ulldash", {K::UnderlineDashed}}, {"ulthdash", {K::UnderlineDashed}},
    {"ulthdashd", {K::UnderlineDashed}}, {"ulthdashdd", {K::UnderlineDashed}},
    {"ulthldash", {K::UnderlineDashed}}, {"ulwave", {K::UnderlineWave}},
    {"ulhwave", {K::UnderlineWave}}, {"ululdbwave", {K::UnderlineWave}},
    {"uldb", {K::UnderlineDouble}}, {"ulnone", {K::UnderlineNone}},
    {"super", {K::Superscript}}, {"sub", {K::Subscript}}, {"nosupersub", {K::NoSuperSub}},
    {"fs", {K::FontSize}}, {"cf", {K::Foreground}}, {"cb", {K::Background}},
    {"highlight", {K::Background}}, {"chcbpat", {K::Background}}, {"caps", {K::AllCaps}},
    {"scaps", {K::SmallCaps}},

    {"pard", {K::ParagraphDefaults}}, {"par", {K::Paragraph}}, {"sect", {K::Section}},
    {"column", {K::Section}}, {"page", {K::Page}}, {"ql", {K::AlignLeft}},
    {"qr", {K::AlignRight}}, {"qc", {K::AlignCenter}}, {"qj", {K::AlignJustify}},
    {"qd", {K::AlignJustify}}, {"li", {K::LeftIndent}}, {"ri", {K::RightIndent}},
    {"fi", {K::FirstIndent}}, {"sb", {K::SpaceBefore}}, {"sa", {K::SpaceAfter}},
    {"sl", {K::LineSpacing}}, {"slmult", {K::LineMultiple}}, {"intbl", {K::InTable}},
    {"itap", {K::NestLevel}}, {"pagebb", {K::PageBreakBefore}}, {"tx", {K::TabStop}},

    {"trowd", {K::RowDefaults}}, {"cellx", {K::CellEdge}}, {"cell", {K::Cell}},
    {"row", {K::Row}}, {"nestcell", {K::NestedCell}}, {"nestrow", {K::NestedRow}},
    {"trgaph", {K::RowGap}}, {"trleft", {K::RowLeft}}, {"clcbpat", {K::CellBackground}},
    // Borders: a word names the edge, the words after it describe the line. Only cell edges are
    // drawn; the others are named so that their lines are not taken for a cell's.
    {"clbrdrt", {K::CellBorderTop}}, {"clbrdrl", {K::CellBorderLeft}},
    {"clbrdrb", {K::CellBorderBottom}}, {"clbrdrr", {K::CellBorderRight}},
    {"trbrdrt", {K::OtherBorder}}, {"trbrdrl", {K::OtherBorder}}, {"trbrdrb", {K::OtherBorder}},
    {"trbrdrr", {K::OtherBorder}}, {"trbrdrh", {K::OtherBorder}}, {"trbrdrv", {K::OtherBorder}},
    {"brdrt", {K::OtherBorder}}, {"brdrl", {K::OtherBorder}}, {"brdrb", {K::OtherBorder}},
    {"brdrr", {K::OtherBorder}}, {"box", {K::OtherBorder}}, {"brdrbar", {K::OtherBorder}},
    {"chbrdr", {K::OtherBorder}}, {"brdrs", {K::BorderLine}}, {"brdrth", {K::BorderLine}},
    {"brdrdb", {K::BorderLine}}, {"brdrsh", {K::BorderLine}}, {"brdrdot", {K::BorderLine}},
    {"brdrdash", {K::BorderLine}}, {"brdrhair", {K::BorderLine}}, {"brdrtriple", {K::BorderLine}},
    {"brdrdashsm", {K::BorderLine}}, {"brdrdashd", {K::BorderLine}}, {"brdrdashdd", {K::BorderLine}},
    {"brdrinset", {K::BorderLine}}, {"brdroutset", {K::BorderLine}}, {"brdrwavy", {K::BorderLine}},
    {"brdrnone", {K::BorderNone}}, {"brdrnil", {K::BorderNone}}, {"brdrtbl", {K::BorderNone}},
    {"brdrw", {K::BorderWidth}},
    {"clmgf", {K::CellMergeFirst}}, {"clmrg", {K::CellMerge}},
    {"clvmgf", {K::CellVerticalMergeFirst}}, {"clvmrg", {K::CellVerticalMerge}},

    {"shpleft", {K::ShapeLeft}}, {"shptop", {K::ShapeTop}}, {"shpright", {K::ShapeRight}},
    {"shpbottom", {K::ShapeBottom}},

    {"pngblip", {K::PngBlip}}, {"jpegblip", {K::JpegBlip}}, {"emfblip", {K::EmfBlip}},
    {"wmetafile", {K::WindowsMetafile}}, {"dibitmap", {K::DeviceBitmap}},
    {"wbitmap", {K::OtherPictureFormat}}, {"macpict", {K::OtherPictureFormat}},
    {"pmmetafile", {K::OtherPictureFormat}}, {"picw", {K::PictureWidth}},
    {"pich", {K::PictureHeight}}, {"picwgoal", {K::PictureGoalWidth}},
    {"pichgoal", {K::PictureGoalHeight}}, {"picscalex", {K::PictureScaleX}},
    {"picscaley", {K::PictureScaleY}},

    {"ftnalt", {K::Endnote}}, {"chftn", {K::NoteMark}},

    {"listid", {K::ListId}}, {"levelnfc", {K::LevelNumberStyle}}, {"levelnfcn", {K::LevelNumberStyle}},
    {"levelstartat", {K::LevelStart}}, {"levelfollow", {K::LevelFollow}}, {"levellegal", {K::LevelLegal}},
    {"levelnorestart", {K::LevelNoRestart}}, {"ls", {K::ListOverride}}, {"ilvl", {K::ListLevelNumber}},
    {"pnlvl", {K::OldLevel}}, {"pnlvlbody", {K::OldBody}}, {"pnlvlblt", {K::OldBullet}},
    {"pnlvlcont", {K::OldContinued}}, {"pnstart", {K::OldStart}}, {"pnf", {K::OldFont}},
    {"pndec", {K::OldStyle, 0, uint8_t(RtfNumberStyle::Decimal)}},
    {"pnucrm", {K::OldStyle, 0, uint8_t(RtfNumberStyle::UpperRoman)}},
    {"pnlcrm", {K::OldStyle, 0, uint8_t(RtfNumberStyle::LowerRoman)}},
    {"pnucltr", {K::OldStyle, 0, uint8_t(RtfNumberStyle::UpperLetter)}},
    {"pnlcltr", {K::OldStyle, 0, uint8_t(RtfNumberStyle::LowerLetter)}},
    {"pnord", {K::OldStyle, 0, uint8_t(RtfNumberStyle::Ordinal)}},

    {"tab", {K::Character, u'\t'}}, {"line", {K::Character, u'\u2028'}},
    {"emdash", {K::Character, u'\u2014'}}, {"endash", {K::Character, u'\u2013'}},
    {"bullet", {K::Character, u'\u2022'}}, {"lquote", {K::Character, u'\u2018'}},
    {"rquote", {K::Character, u'\u2019'}}, {"ldblquote", {K::Character, u'\u201C'}},
    {"rdblquote", {K::Character, u'\u201D'}}, {"emspace", {K::Character, u'\u2003'}},
    {"enspace", {K::Character, u'\u2002'}}, {"qmspace", {K::Character, u'\u2005'}},
    {"zwj", {K::Character, u'\u200D'}}, {"zwnj", {K::Character, u'\u200C'}},
    {"ltrmark", {K::Character, u'\u200E'}}, {"rtlmark", {K::Character, u'\u200F'}},
};
// clang-format on

const std::unordered_map<std::string_view, RtfKeywordEntry>& KeywordMap() {
    // The map is made by the first call that gets here and kept from then on. The language
    // guarantees that a local static is initialised once even if several threads arrive together,
    // and since the map is const afterwards, lookups can run side by side without a lock. The
    // table it copies is constexpr, so it is ready however early that first call comes.
    static const auto map = [] {
        std::unordered_map<std::string_view, RtfKeywordEntry> built;
        // emplace keeps the first entry for a name. A second row with the same name would be
        // ignored without any error, so changing a word means editing its existing row, not adding
        // another one further down.
        for (const auto& [name, entry] : kKeywords) built.emplace(name, entry);
        return built;
    }();
    // The reference stays good after the return because the map is static; callers need not copy
    // it.
    return map;
}

}  // namespace

// Sorts by the numeric order of the enumeration, not by name. Each range is given by its first and
// last keyword, and what is declared between them belongs to the group: Bold counts as a character
// property only if it stands between Plain and SmallCaps. Moving a keyword, or adding one at the
// edge of a range, can therefore change its group without any change here. The tests run from top
// to bottom and the first match wins, so the ranges must not overlap.
RtfKeywordGroup GroupOf(RtfKeyword keyword) {
    // Both ends belong to the range. A new keyword placed after the last one of a group is outside
    // it until the bound below is changed too.
    const auto within = [keyword](RtfKeyword first, RtfKeyword last) { return keyword >= first && keyword <= last; };
    if (within(K::Ansi, K::EndnoteStart)) return RtfKeywordGroup::Document;
    // The range ends with SkippedDestination, so destinations whose content is passed over get the
    // same group as those that are read; the keyword itself tells them apart.
    if (within(K::FontTable, K::SkippedDestination)) return RtfKeywordGroup::Destination;
    // Font and colour table words share one group. \fN also selects the font of running text, so
    // for Font the group alone does not say which use is meant; that depends on where the word
    // stands.
    if (within(K::Font, K::Blue)) return RtfKeywordGroup::TableEntry;
    if (within(K::Plain, K::SmallCaps)) return RtfKeywordGroup::Character;
    if (within(K::ParagraphDefaults, K::TabStop)) return RtfKeywordGroup::Paragraph;
    // The border words close this range. \brdrw is therefore a table word even where it describes
    // the border of a paragraph, and whoever handles the group has to know which edge was named
    // last.
    if (within(K::RowDefaults, K::BorderWidth)) return RtfKeywordGroup::Table;
    if (within(K::ShapeLeft, K::ShapeBottom)) return RtfKeywordGroup::Shape;
    if (within(K::PngBlip, K::PictureScaleY)) return RtfKeywordGroup::Picture;
    if (within(K::Endnote, K::NoteMark)) return RtfKeywordGroup::Note;
    // Covers the words of list definitions as well as the older \pn numbering, from \listid to
    // \pnf.
    if (within(K::ListId, K::OldFont)) return RtfKeywordGroup::ListWord;
    // One keyword serves all the words that stand for a single character, such as \emdash and
    // \tab; which character it is comes from the entry, not from the keyword. Character has to be
    // declared outside the ranges above, or an earlier test would claim it.
    if (keyword == K::Character) return RtfKeywordGroup::SpecialCharacter;
    // Reached by a keyword in none of the ranges, including one declared in a gap between two of
    // them.
    return RtfKeywordGroup::Unknown;
}

// Looks for an exact match. RTF control words are case-sensitive and the table holds lower-case
// names, so "Par" is not found while "par" is. The name has to stay alive only during the call,
// since the entry is returned by value and keeps no view of it. For "emdash" the result holds
// Character and U+2014, and for "pndec" it holds OldStyle and the decimal style.
RtfKeywordEntry LookUpRtfKeyword(std::string_view name) {
    const auto& map = KeywordMap();
    const auto found = map.find(name);
    // A word that is not in the table is no error: RTF readers are expected to pass over words
    // they do not know. The caller gets a default entry, the same for every such word and for an
    // empty name.
    return found == map.end() ? RtfKeywordEntry{} : found->second;
}
