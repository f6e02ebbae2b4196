#pragma once

#include "platform/richtext/RtfState.h"

#include <cstddef>
#include <vector>

// The groups open while reading, each with the state in force inside it. Groups save and restore
// their state on an explicit stack, never by recursion, so nesting depth costs memory only up to
// kMaxGroupDepth; groups deeper than that share the state of the deepest one. A group being skipped
// is counted, not stacked: nothing in it is read.
class RtfGroupStack {
public:
    static constexpr size_t kMaxGroupDepth = 10000;

    // The document's own group is open from the start.
    RtfGroupStack() { groups_.emplace_back(); }

    RtfGroupState& Current() { return groups_.back(); }
    const RtfGroupState& Current() const { return groups_.back(); }
    size_t Depth() const { return groups_.size(); }
    bool Skipping() const { return skipDepth_ > 0; }
    // Groups are open beyond kMaxGroupDepth: the current state is shared by all of them.
    bool Overflowing() const { return overflowDepth_ > 0; }

    // Skips the current group to its end.
    void StartSkipping() { skipDepth_ = 1; }
    // True when a group with a state of its own, a copy of the current one, was opened.
    bool Open();

    enum class Closed {
        Inner,    // a group inside a skipped one, or beyond the deepest, ended: nothing changes
        Skipped,  // the skipped group itself ended: Pop gives it, though nothing in it was read
        Read,     // a group that was read ended: Pop gives it
    };
    Closed Close();
    // The group that Close ended, taken off the stack; the document's own group stays.
    RtfGroupState Pop();

private:
    std::vector<RtfGroupState> groups_;
    size_t skipDepth_ = 0;      // > 0 while inside a group being skipped: its depth below that group
    size_t overflowDepth_ = 0;  // groups open beyond kMaxGroupDepth
};
