#pragma once

#include "platform/richtext/RtfNumbering.h"

#include <QList>
#include <QString>
#include <cstdint>

// What a group of rich text carries: the character and paragraph properties in force, where its
// text goes, and how many fallback characters follow a \uN. Opening a group saves all of it;
// closing the group restores it.

enum class RtfUnderline : uint8_t { None, Single, Dotted, Dashed, Wave, Double };
enum class RtfScript : uint8_t { Normal, Super, Sub };
enum class RtfCaps : uint8_t { None, All, Small };

struct RtfCharState {
    int font = -1;       // number in the font table; -1 for the document's default look
    int fontSize = 24;   // half-points
    int foreground = 0;  // index in the colour table; 0 is the automatic colour
    int background = 0;  // index in the colour table; 0 is none
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    RtfUnderline underline = RtfUnderline::None;
    RtfScript script = RtfScript::Normal;
    RtfCaps caps = RtfCaps::None;
    QString href;  // target of the hyperlink whose result this text is; kept by \plain

    bool operator==(const RtfCharState&) const = default;
};

enum class RtfAlignment : uint8_t { Left, Right, Center, Justify };

// A paragraph numbered the older way (\pn): a numbered body paragraph, a level of an outline, a
// bullet, or a paragraph that goes on after a numbered one without a number of its own.
struct RtfOldNumbering {
    enum Kind : uint8_t { None, Body, Level, Bullet, Continued };

    Kind kind = None;
    int level = 1;  // 1 .. 9, for Level
    RtfNumberStyle style = RtfNumberStyle::Decimal;
    int start = 1;
    QString before;  // \pntxtb
    QString after;   // \pntxta

    bool operator==(const RtfOldNumbering&) const = default;
};

struct RtfParaState {
    RtfAlignment alignment = RtfAlignment::Left;
    // All lengths in twips (1/1440 inch).
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    int lineSpacing = 0;        // \slN: positive "at least", negative "exactly", 0 automatic
    bool lineMultiple = false;  // \slmult1: lineSpacing is a multiple of single spacing (240 = 1)
    bool inTable = false;
    int nestLevel = 1;
    bool pageBreakBefore = false;
    QList<int> tabStops;
    bool indentsGiven = false;  // \li or \fi: the paragraph's own indents win over its list level's
    int list = 0;               // \lsN: the list override it belongs to; 0 for none
    int listLevel = 0;          // \ilvlN
    RtfOldNumbering numbering;

    bool operator==(const RtfParaState&) const = default;
};

enum class RtfDestination : uint8_t {
    Text,               // document text
    FontTable,          // font entries: numbers, character sets and names
    ColorTable,         // colour entries ended by ';'
    Picture,            // picture properties and data
    FieldInstruction,   // the field code, collected as text
    UnicodePair,        // \upr: holds an 8-bit version and a Unicode version (\ud) of the same thing
    UnicodeChoice,      // a group right inside \upr until it shows whether it is the \ud version
    ShapeInstance,      // a shape's box and properties: nothing in it is text
    ShapePropertyName,  // the name of a shape property, collected as text
    ShapePicture,       // the value of a shape's picture property: a \pict, nothing else
    DrawingObject,      // an old drawing object (\do): nothing in it is text but its text box's
    ListTable,          // \listtable, \listoverridetable and their lists and overrides: words only
    ListLevel,          // a list level: its words, and the paragraph and character words of its label
    LevelText,          // a list level's \leveltext
    LevelNumbers,       // a list level's \levelnumbers
    OldNumbering,       // \pn: words only
    OldNumberingText,   // \pntxtb, \pntxta: the text before or after the number
};

// What the text of a group is recorded for, rather than written where it stands.
enum class RtfRecorded : uint8_t { None, TextBox, Footnote, Endnote };

struct RtfGroupState {
    RtfCharState chars;
    RtfParaState para;
    RtfDestination destination = RtfDestination::Text;
    int unicodeSkip = 1;  // \ucN
    int field = -1;       // index of the innermost field this group belongs to
    int shape = -1;       // index of the innermost shape this group belongs to
    // Pictures shown before this group's \shppict began; -1 outside one. A fallback after a
    // \shppict that showed a picture is skipped.
    int picturesBeforePreferred = -1;
    bool listLabel = false;                    // inside \listtext or \pntext
    bool textAfterNumber = false;              // in \pntxta rather than \pntxtb
    int recordings = 0;                        // text boxes and notes open around this group
    RtfRecorded recorded = RtfRecorded::None;  // the innermost of them
};
