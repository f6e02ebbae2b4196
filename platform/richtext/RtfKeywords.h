#pragma once

#include <cstdint>
#include <string_view>

// The control words this reader acts on. Everything else is ignored, as the format asks of a
// reader, and a group opened with \* around a word not listed here is skipped whole.
// clang-format off
enum class RtfKeyword : uint8_t {
    Unknown,
    // document header
    Ansi, Mac, Pc, Pca, AnsiCodePage, DefaultFont, DefaultTab, UnicodeSkip, Unicode, FootnoteNumbering,
    EndnoteNumbering, FootnoteStart, EndnoteStart,
    // destinations we read
    FontTable, ColorTable, Picture, Field, FieldInstruction, FieldResult, ShapePicture,
    PictureFallback, Shape, ShapeInstance, ShapeProperty, ShapePropertyName, ShapePropertyValue,
    ShapeResult, NestedTableProperties, UnicodePair, UnicodeVersion, ListLabel, ShapeText,
    DrawingObject, DrawingText, Footnote, ListTable, List, ListLevel, LevelText, LevelNumbers,
    ListOverrideEntry, ListOverrideLevel, OldNumbering, OldNumberingBefore, OldNumberingAfter,
    // destinations whose content is not shown
    SkippedDestination,
    // font and colour table entries
    Font, FontCharset, FontCodePage, FontFamilyRoman, FontFamilySwiss, FontFamilyModern,
    FontFamilyScript, FontFamilyDecor, Red, Green, Blue,
    // character formatting
    Plain, Bold, Italic, Strike, Hidden, Underline, UnderlineDotted, UnderlineDashed, UnderlineWave,
    UnderlineDouble, UnderlineNone, Superscript, Subscript, NoSuperSub, FontSize, Foreground,
    Background, AllCaps, SmallCaps,
    // paragraphs
    ParagraphDefaults, Paragraph, Section, Page, AlignLeft, AlignRight, AlignCenter, AlignJustify,
    LeftIndent, RightIndent, FirstIndent, SpaceBefore, SpaceAfter, LineSpacing, LineMultiple,
    InTable, NestLevel, PageBreakBefore, TabStop,
    // tables
    RowDefaults, CellEdge, Cell, Row, NestedCell, NestedRow, RowGap, RowLeft, CellBackground,
    CellMergeFirst, CellMerge, CellVerticalMergeFirst, CellVerticalMerge, CellBorderTop,
    CellBorderLeft, CellBorderBottom, CellBorderRight, OtherBorder, BorderLine, BorderNone, BorderWidth,
    // shapes: the box an anchored shape takes on the page
    ShapeLeft, ShapeTop, ShapeRight, ShapeBottom,
    // pictures
    PngBlip, JpegBlip, EmfBlip, WindowsMetafile, DeviceBitmap, OtherPictureFormat, PictureWidth,
    PictureHeight, PictureGoalWidth, PictureGoalHeight, PictureScaleX, PictureScaleY,
    // notes: the one being read is an endnote; a note's automatic mark
    Endnote, NoteMark,
    // lists: their tables' words, a paragraph's list and level, and the older numbering's words
    ListId, LevelNumberStyle, LevelStart, LevelFollow, LevelLegal, LevelNoRestart, ListOverride,
    ListLevelNumber, OldLevel, OldBody, OldBullet, OldContinued, OldStyle, OldStart, OldFont,
    // characters
    Character,
};
// clang-format on

// Which part of the reader a word concerns. Each group is a contiguous range of RtfKeyword above.
// clang-format off
enum class RtfKeywordGroup : uint8_t {
    Unknown, Document, Destination, TableEntry, Character, Paragraph, Table, Shape, Picture, Note,
    ListWord, SpecialCharacter
};
// clang-format on
RtfKeywordGroup GroupOf(RtfKeyword keyword);

struct RtfKeywordEntry {
    RtfKeyword keyword = RtfKeyword::Unknown;
    char16_t character = 0;  // for RtfKeyword::Character: the character the word stands for
    uint8_t style = 0;       // for the numbering words: the RtfNumberStyle they choose
};

RtfKeywordEntry LookUpRtfKeyword(std::string_view name);
