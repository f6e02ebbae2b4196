/*
 * Builds list definitions from the words and text handed to it, then makes paragraph labels from
 * them. While the tables are read, the Begin calls add an entry and what follows goes to the last
 * one, with inOverride_ choosing between lists and overrides. EndLevel has to come after a level's
 * text is complete, because it decodes the bytes stored there. Label goes from a paragraph's
 * override to its list and level and advances counts that persist between calls, so it is to be
 * called once per paragraph, in document order.
 */
#include "platform/richtext/RtfLists.h"

#include "platform/base/CodePage.h"
#include "platform/richtext/RtfFontAndColorTables.h"

#include <algorithm>

namespace {

// Bytes of the level text that are no placeholder wait as private-use characters until the level's
// font says how to read them, as \uN of a symbol font's characters do.
constexpr char16_t kUndecodedByte = 0xF000;

}  // namespace

void RtfLists::BeginList() {
    inOverride_ = false;
    if (lists_.size() < kMaxLists) lists_.emplace_back();
}

// Stopping at kLevels keeps every index into levels also valid for the count arrays, which have
// kLevels slots.
void RtfLists::BeginLevel() {
    if (!inOverride_ && !lists_.empty() && lists_.back().levels.size() < size_t(kLevels))
        lists_.back().levels.emplace_back();
}

void RtfLists::BeginOverride() {
    inOverride_ = true;
    // BeginOverrideLevel increments before any word is stored, so starting at -1 makes the first
    // override level number 0.
    overrideLevel_ = -1;
    if (overrides_.size() < kMaxLists) overrides_.emplace_back();
}

void RtfLists::BeginOverrideLevel() {
    if (inOverride_) ++overrideLevel_;
}

// Null while an override is being read, so that level words and text found there can't alter the
// last list's last level. The pointer holds only until another list or level is added.
RtfLists::Level* RtfLists::CurrentLevel() {
    if (inOverride_ || lists_.empty() || lists_.back().levels.empty()) return nullptr;
    return &lists_.back().levels.back();
}

void RtfLists::OnWord(RtfKeyword keyword, int value) {
    if (inOverride_) {
        if (overrides_.empty()) return;
        Override& entry = overrides_.back();
        // The same word names the list an override refers to here, and gives a list its own id
        // below; ListOf matches the two.
        if (keyword == RtfKeyword::ListId) entry.list = value;
        if (keyword == RtfKeyword::ListOverride) entry.number = value;
        if (keyword == RtfKeyword::LevelStart && overrideLevel_ >= 0) entry.startAt[overrideLevel_] = value;
        return;
    }
    if (keyword == RtfKeyword::ListId && !lists_.empty()) lists_.back().id = value;
    Level* level = CurrentLevel();
    if (!level) return;
    switch (keyword) {
    case RtfKeyword::LevelNumberStyle: level->style = RtfListNumberStyle(value); break;
    case RtfKeyword::LevelStart: level->start = value; break;
    case RtfKeyword::LevelFollow: level->follow = value; break;
    case RtfKeyword::LevelLegal: level->legal = value != 0; break;
    case RtfKeyword::LevelNoRestart: level->noRestart = value != 0; break;
    default: break;
    }
}

void RtfLists::AppendLevelText(std::string_view bytes) {
    Level* level = CurrentLevel();
    if (!level) return;
    for (const char byte : bytes) {
        const auto code = uchar(byte);
        // Bytes below 32 keep their value, so LevelLabel can use them directly as the length or a
        // level index. Others move up by kUndecodedByte: 0x2E is stored as 0xF02E.
        level->text.append(QChar(code < 32 ? char16_t(code) : char16_t(kUndecodedByte + code)));
    }
}

void RtfLists::AppendLevelTextCharacter(char16_t character) {
    if (Level* level = CurrentLevel()) level->text.append(QChar(character));
}

void RtfLists::AppendLevelNumbers(std::string_view bytes) {
    Level* level = CurrentLevel();
    if (!level) return;
    for (const char byte : bytes)
        if (uchar(byte) < 32) level->numbers.push_back(uchar(byte));
}

void RtfLists::EndLevel(const RtfGroupState& state, const RtfFontTable& fonts, TextDecoder& decoder,
                        int documentCodePage) {
    Level* level = CurrentLevel();
    if (!level) return;
    level->leftIndent = state.para.leftIndent;
    level->firstIndent = state.para.firstIndent;
    level->indentsGiven = state.para.indentsGiven;
    // The font is settled only now, as the words choosing it may come after the level text.
    const int codePage = fonts.CodePage(state.chars.font, documentCodePage);
    const bool symbolFont = codePage == CodePage::kSymbol || codePage == CodePage::kWingdings;
    QString decoded;
    for (const QChar c : level->text) {
        // Placeholders, the length and characters outside the private range pass through
        // unchanged.
        if (c.unicode() < kUndecodedByte || c.unicode() > kUndecodedByte + 0xFF) {
            decoded.append(c);
        } else if (symbolFont) {
            decoded.append(QChar(decoder.SymbolCharacter(codePage, c.unicode())));
        } else {
            const char byte = char(c.unicode() - kUndecodedByte);
            decoder.Append(decoded, std::string_view(&byte, 1), codePage);
        }
    }
    level->text = decoded;
}

// Goes in two steps, from the override's number to its list id and from there to the list; null if
// either is not found. A non-null result therefore proves that the override exists, which
// ListLabel relies on.
const RtfLists::List* RtfLists::ListOf(int override) const {
    const auto entry =
        std::find_if(overrides_.begin(), overrides_.end(), [&](const Override& o) { return o.number == override; });
    if (entry == overrides_.end()) return nullptr;
    const auto list = std::find_if(lists_.begin(), lists_.end(), [&](const List& l) { return l.id == entry->list; });
    return list == lists_.end() ? nullptr : &*list;
}

QString RtfLists::Label(const RtfParaState& para) {
    // A list takes precedence over older numbering, and leaves the older counts as they are.
    if (para.list > 0) return ListLabel(para);
    if (para.numbering.kind != RtfOldNumbering::None) return OldLabel(para);
    oldCounts_.fill(0);  // a paragraph without numbering ends the older way's run
    return {};
}

RtfParaState RtfLists::WithLevelIndents(const RtfParaState& para) const {
    // Indents the paragraph gives itself win over those of the level.
    if (para.list <= 0 || para.indentsGiven) return para;
    const List* list = ListOf(para.list);
    if (!list || para.listLevel < 0 || para.listLevel >= int(list->levels.size())) return para;
    const Level& level = list->levels[size_t(para.listLevel)];
    if (!level.indentsGiven) return para;
    RtfParaState indented = para;
    indented.leftIndent = level.leftIndent;
    indented.firstIndent = level.firstIndent;
    return indented;
}

// Counts the paragraph at its level: the level goes on from its last number, or starts where it has
// not been used yet, where an override starts it anew, or where a higher level was used since.
QString RtfLists::ListLabel(const RtfParaState& para) {
    const List* list = ListOf(para.list);
    const int at = para.listLevel;
    if (!list || at < 0 || at >= int(list->levels.size())) return {};
    // Counts are kept by list id, so paragraphs using different overrides of one list continue the
    // same numbering. A list seen for the first time gets zeros.
    std::array<int, kLevels>& values = counts_[list->id].values;
    const Level& level = list->levels[size_t(at)];
    const auto entry =
        std::find_if(overrides_.begin(), overrides_.end(), [&](const Override& o) { return o.number == para.list; });
    const auto restart = entry->startAt.find(at);
    // The insert succeeds only the first time for an override number, so its start is applied once
    // and later paragraphs count on from it. With a start of 5, the labels run 5, 6, 7.
    if (restart != entry->startAt.end() && overridesStarted_.insert(para.list).second)
        values[size_t(at)] = restart->second;
    else values[size_t(at)] = values[size_t(at)] == 0 ? level.start : values[size_t(at)] + 1;
    // Using a level makes the deeper ones begin again: after 1, 1.1, 1.2 and 2, the next
    // second-level paragraph is 2.1. A level marked noRestart keeps its count.
    for (size_t deeper = size_t(at) + 1; deeper < values.size(); ++deeper) {
        if (deeper >= list->levels.size() || !list->levels[deeper].noRestart) values[deeper] = 0;
    }
    return LevelLabel(level, *list, values, at);
}

// The level text with each placeholder replaced by the number of the level it names; a level text
// begins with its length.
QString RtfLists::LevelLabel(const Level& level, const List& list, const std::array<int, kLevels>& values, int at) {
    if (level.text.isEmpty()) return {};
    // The stated length is cut to the characters present, so the loop can't run past the text.
    const qsizetype length = std::min<qsizetype>(level.text.front().unicode(), level.text.size() - 1);
    QString label;
    for (qsizetype offset = 1; offset <= length; ++offset) {
        const char16_t c = level.text[offset].unicode();
        // Without recorded offsets, any character below kLevels counts as a placeholder. For
        // example, the characters 3, 0, '.', 1 with the offsets 1 and 3 and the counts 2 and 5
        // give "2.5" in decimal style.
        const bool placeholder = level.numbers.empty() ? c < kLevels
                                                       : std::find(level.numbers.begin(), level.numbers.end(),
                                                                   int(offset)) != level.numbers.end();
        if (!placeholder || c >= kLevels) {
            label.append(QChar(c));
            continue;
        }
        const size_t named = c;
        // Legal numbering leaves the paragraph's own level in its own style.
        const bool legal = level.legal && int(named) != at;
        const RtfNumberStyle style =
            named < list.levels.size() && !legal ? list.levels[named].style : RtfNumberStyle::Decimal;
        // A level above that has not been used yet still counts 0, and is shown as 1.
        label.append(RtfFormatNumber(std::max(values[named], 1), style));
    }
    if (level.follow == 0) label.append(u'\t');
    else if (level.follow == 1) label.append(u' ');
    return label;
}

QString RtfLists::OldLabel(const RtfParaState& para) {
    const RtfOldNumbering& numbering = para.numbering;
    // Returns before the counts are touched, so the next numbered paragraph goes on from the last
    // number.
    if (numbering.kind == RtfOldNumbering::Continued) return {};
    if (numbering.kind == RtfOldNumbering::Bullet) return numbering.before + numbering.after + u'\t';
    // Slot 0 is for body numbering; levels are clamped to 1..9, the remaining slots of oldCounts_.
    const size_t at = numbering.kind == RtfOldNumbering::Level ? size_t(std::clamp(numbering.level, 1, kLevels)) : 0;
    oldCounts_[at] = oldCounts_[at] == 0 ? numbering.start : oldCounts_[at] + 1;
    // A level clears those below it: level 2 resets slots 3 to 9. Body numbering clears none.
    if (at > 0) std::fill(oldCounts_.begin() + qsizetype(at) + 1, oldCounts_.end(), 0);
    return numbering.before + RtfFormatNumber(oldCounts_[at], numbering.style) + numbering.after + u'\t';
}
