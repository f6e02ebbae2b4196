/*
 * Keeps the reader's state in step with opening and closing braces, counting groups that get no
 * state of their own. Call Pop only after Close returns Skipped or Read.
 */
#include "platform/richtext/RtfGroupStack.h"

#include <utility>

bool RtfGroupStack::Open() {
    if (skipDepth_ > 0) {
        ++skipDepth_;
        return false;
    }
    if (groups_.size() >= kMaxGroupDepth) {
        ++overflowDepth_;
        return false;
    }
    groups_.push_back(groups_.back());
    return true;
}

RtfGroupStack::Closed RtfGroupStack::Close() {
    if (skipDepth_ > 0) {
        if (--skipDepth_ > 0) return Closed::Inner;
        // A skipped group beyond the depth limit has no stacked state, so it ends as Inner.
        if (overflowDepth_ == 0) return Closed::Skipped;
        --overflowDepth_;
        return Closed::Inner;
    }
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return Closed::Inner;
    }
    return Closed::Read;
}

RtfGroupState RtfGroupStack::Pop() {
    RtfGroupState closing = std::move(groups_.back());
    groups_.pop_back();
    return closing;
}
