#pragma once

#include "platform/pictures/MetafileObjects.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <queue>
#include <vector>

// The object table of a device context: the pens, brushes, fonts and regions that metafile records
// create, by slot, until they delete them.
class MetafileObjectTable {
public:
    explicit MetafileObjectTable(int count);

    // Windows metafiles: a new object takes the lowest free slot of the table; with none free it is
    // dropped, as GDI would fail to create it.
    void Create(const MetafileObject& object);
    // Enhanced metafiles name the slot themselves.
    void CreateAt(uint32_t slot, const MetafileObject& object);
    void Delete(uint32_t slot);
    // The object in a slot; null for an empty slot or one the table does not have.
    const MetafileObject* At(uint32_t slot) const;
    // The brush or region in a slot, if the slot holds one.
    std::optional<MetafileBrush> BrushAt(uint32_t slot) const;
    std::optional<MetafileRegion> RegionAt(uint32_t slot) const;

private:
    std::vector<std::optional<MetafileObject>> objects_;
    // Serves Create only: enhanced metafiles fill slots without taking them from here.
    std::priority_queue<uint32_t, std::vector<uint32_t>, std::greater<>> freeSlots_;
};
