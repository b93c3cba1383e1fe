/*
 * Tests whether a unit's pilot has the song kind, lists a unit with the units linked to it, and
 * draws one of two back-wall icons. The list is built in two stages: one function collects link
 * entries from the rules, and the other reduces entries to distinct units in a fixed array.
 */
#include "unitdev/help/help_shared.h"

#include "data/coordinator.h"
#include "draw2d/skin/skin.h"

#include <algorithm>

int32_t IsSongPilot(const vela::mt::Coordinator* unit) {
    const PilotDefinition* definition =
        unit != nullptr && unit->pilot != nullptr ? unit->pilot->definition : nullptr;
    return definition != nullptr && definition->kind == kSongPilotKind ? 1 : 0;
}

int32_t CollectLinkedUnits(vela::mt::Coordinator* unit,
                           std::span<vela::mt::Coordinator*, kLinkedUnitListSize> out) {
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t n = unit != nullptr ? vela::mt::CollectLinkedUnits(unit, entries, kLinkMaskAllKinds, 0) : 0;
    return ListLinkedUnits(unit, std::span<const LinkedUnitEntry>(entries).first(static_cast<size_t>(n)), out);
}

int32_t ListLinkedUnits(vela::mt::Coordinator* unit, std::span<const LinkedUnitEntry> entries,
                        std::span<vela::mt::Coordinator*, kLinkedUnitListSize> out) {
    // Cleared first, so the places past the last linked unit are null whatever the array held
    // before.
    std::fill(out.begin(), out.end(), nullptr);
    out[0] = unit;
    if (unit == nullptr) return 0;
    int32_t found = 0;
    for (const LinkedUnitEntry& entry : entries) {
        if (found >= kLinkedUnitListSize - 1) break;
        vela::mt::Coordinator* linked = entry.unit;
        // A unit linked by several kinds is listed once.
        const auto listed = out.begin() + found + 1;
        // The search starts at out[0], so an entry that names the unit itself is dropped too. With
        // found at 2 it covers out[0] to out[2], and a new unit goes to out[3].
        if (linked == nullptr || std::find(out.begin(), listed, linked) != listed) continue;
        out[static_cast<size_t>(++found)] = linked;
    }
    return found;
}

void DrawBackWallIcon(int32_t flag) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    skin->DrawPartByName(flag != 0 ? "KZIK_BackWall_Icon_Chara" : "KZIK_BackWall_Icon_Robot", &param, nullptr);
}
