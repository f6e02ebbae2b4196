#pragma once

#include "platform/richtext/RtfKeywords.h"
#include "platform/richtext/RtfNumbering.h"
#include "platform/richtext/RtfState.h"

#include <QString>
#include <array>
#include <map>
#include <set>
#include <string_view>
#include <vector>

class RtfFontTable;
class TextDecoder;

// The lists of a document and the labels their paragraphs get. Lists are defined in \listtable (each
// level's number style, start, level text with placeholders for the numbers of its level and those
// above, what follows the label, indents and font) and used through \listoverridetable, whose
// entries (\lsN) a paragraph names, each possibly starting levels anew. Paragraphs numbered the
// older way (\pn) carry their definition with them. A label is made for every numbered paragraph, in
// order, so that the count goes on whether or not its writer also wrote the label out.
class RtfLists {
public:
    static constexpr int kLevels = 9;
    // Lists and overrides a document defines at most; a help file has a handful.
    static constexpr size_t kMaxLists = 1024;

    // Reading the tables: a list, a level of it, an override, a level of an override begin.
    void BeginList();
    void BeginLevel();
    void BeginOverride();
    void BeginOverrideLevel();
    // \listid, \levelnfc, \levelstartat, \levelfollow, \levellegal, \levelnorestart,
    // \listoverridestartat and an override's \ls.
    void OnWord(RtfKeyword keyword, int value);
    // The level text and level numbers as they are read: bytes below 32 are placeholders and the
    // length, other bytes wait for the level's font to be known (see EndLevel).
    void AppendLevelText(std::string_view bytes);
    void AppendLevelTextCharacter(char16_t character);
    void AppendLevelNumbers(std::string_view bytes);
    // A level ends: its indents and font are those of its group's state, which the level's
    // paragraph and character words set.
    void EndLevel(const RtfGroupState& level, const RtfFontTable& fonts, TextDecoder& decoder, int documentCodePage);

    // The label of a paragraph in this state, counting it: the empty string for one in no list.
    QString Label(const RtfParaState& para);
    // The paragraph's state with its list level's indents where it gives none of its own.
    RtfParaState WithLevelIndents(const RtfParaState& para) const;

private:
    struct Level {
        RtfNumberStyle style = RtfNumberStyle::Decimal;
        int start = 1;
        QString text;              // the level text as read
        std::vector<int> numbers;  // the offsets of its placeholders in text
        int follow = 0;            // 0 a tab, 1 a space, 2 nothing
        bool legal = false;        // the numbers of the levels above are decimals
        bool noRestart = false;    // not started anew after a higher level
        int leftIndent = 0;
        int firstIndent = 0;
        bool indentsGiven = false;
    };
    struct List {
        int id = 0;
        std::vector<Level> levels;
    };
    struct Override {
        int number = 0;              // \lsN
        int list = 0;                // \listid
        std::map<int, int> startAt;  // by level
    };
    struct Count {
        std::array<int, kLevels> values{};  // 0: not started
    };

    const List* ListOf(int override) const;
    Level* CurrentLevel();
    QString ListLabel(const RtfParaState& para);
    QString OldLabel(const RtfParaState& para);
    static QString LevelLabel(const Level& level, const List& list, const std::array<int, kLevels>& values, int at);

    std::vector<List> lists_;
    std::vector<Override> overrides_;
    bool inOverride_ = false;
    int overrideLevel_ = -1;
    std::map<int, Count> counts_;               // by list id
    std::set<int> overridesStarted_;            // overrides whose start has been applied
    std::array<int, kLevels + 1> oldCounts_{};  // \pn: body (0) and levels 1..9
};
