// The unit grid: which squad stands on each cell, rebuilt when the squads moved.
#include "data/records/data_model_state.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_registry.h"
#include "map/command_targets.h"
#include "map/geometry/unit_grid.h"
#include "map/map_phase_context.h"

namespace {

// The change-flags bit that marks the unit grid out of date.
constexpr uint8_t kUnitGridOutOfDate = 0x04;

void RebuildIfOutOfDate() {
    uint8_t& flags = GetDataModelState().unitListRefresh;
    if ((flags & kUnitGridOutOfDate) == 0) return;
    RebuildUnitGrid();
    flags = static_cast<uint8_t>(flags & ~kUnitGridOutOfDate);
}

}  // namespace

void RebuildUnitGrid() {
    MapPhaseContext& context = GetMapPhaseContext();
    context.unitGrid.fill(nullptr);
    const int32_t stride = context.grid.width;
    const int32_t height = context.grid.height;
    context.unitGridStride = static_cast<uint16_t>(stride);
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (rask::mt::IsTagAboard(tag)) continue;
        const int32_t x = tag->State().x;
        const int32_t y = tag->State().y;
        // Positions come from scripts and save images: a squad outside the map has no entry.
        if (x < 0 || x >= stride || y < 0 || y >= height || y * stride + x >= kMapCellLimit) continue;
        context.unitGrid[static_cast<size_t>(y * stride + x)] = tag;
    }
}

void MarkUnitGridOutOfDate() { GetDataModelState().unitListRefresh |= kUnitGridOutOfDate; }

std::span<rask::mt::TagDun* const> GetUnitGridRow(int32_t y) {
    RebuildIfOutOfDate();
    const MapPhaseContext& context = GetMapPhaseContext();
    const int32_t stride = context.unitGridStride;
    if (y < 0 || y >= context.grid.height || stride == 0 || (y + 1) * stride > kMapCellLimit) return {};
    return {context.unitGrid.data() + static_cast<size_t>(y * stride), static_cast<size_t>(stride)};
}

rask::mt::TagDun* GetUnitGridTag(int32_t x, int32_t y) {
    if (!GetMapGrid().Contains(x, y)) return nullptr;
    const std::span<rask::mt::TagDun* const> row = GetUnitGridRow(y);
    return x < static_cast<int32_t>(row.size()) ? row[static_cast<size_t>(x)] : nullptr;
}
