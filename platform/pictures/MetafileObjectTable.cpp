/*
 * Keeps objects in a fixed number of slots, with a min-heap of free slot numbers from which Create
 * takes the lowest. A count of zero or less gives a table that stores nothing.
 */
#include "platform/pictures/MetafileObjectTable.h"

MetafileObjectTable::MetafileObjectTable(int count) : objects_(size_t(count > 0 ? count : 0)) {
    for (uint32_t slot = 0; slot < objects_.size(); ++slot) freeSlots_.push(slot);
}

void MetafileObjectTable::Create(const MetafileObject& object) {
    if (freeSlots_.empty()) return;
    objects_[freeSlots_.top()] = object;
    freeSlots_.pop();
}

void MetafileObjectTable::CreateAt(uint32_t slot, const MetafileObject& object) {
    if (slot < objects_.size()) objects_[slot] = object;
}

void MetafileObjectTable::Delete(uint32_t slot) {
    // Without the test for an empty slot, deleting twice would queue the number twice, and two
    // later Creates would write to the same slot.
    if (slot >= objects_.size() || !objects_[slot]) return;
    objects_[slot].reset();
    freeSlots_.push(slot);
}

// The pointer leads into the table, so it must not outlive the object's stay in its slot; BrushAt
// and RegionAt return copies.
const MetafileObject* MetafileObjectTable::At(uint32_t slot) const {
    return slot < objects_.size() && objects_[slot] ? &*objects_[slot] : nullptr;
}

std::optional<MetafileBrush> MetafileObjectTable::BrushAt(uint32_t slot) const {
    const MetafileObject* object = At(slot);
    const auto* brush = object ? std::get_if<MetafileBrush>(object) : nullptr;
    return brush ? std::optional(*brush) : std::nullopt;
}

std::optional<MetafileRegion> MetafileObjectTable::RegionAt(uint32_t slot) const {
    const MetafileObject* object = At(slot);
    const auto* region = object ? std::get_if<MetafileRegion>(object) : nullptr;
    return region ? std::optional(*region) : std::nullopt;
}
