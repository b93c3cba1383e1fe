#include "unitdev/help/help_shared.h"

#include "data/coordinator.h"
#include "draw2d/skin/skin.h"
#include "rules/robots/unit_links.h"

#include <algorithm>

int32_t IsSongPilot(const vela::mt::Coordinator* unit) {
    const PilotDefinition* definition =
        unit != nullptr && unit->pilot != nullptr ? unit->pilot->definition : nullptr;
    return definition != nullptr && definition->kind == kSongPilotKind ? 1 : 0;
}

int32_t CollectLinkedUnits(vela::mt::Coordinator* unit,
                           std::span<vela::mt::Coordinator*, kLinkedUnitListSize> out) {
    std::fill(out.begin(), out.end(), nullptr);
    out[0] = unit;
    if (unit == nullptr) return 0;
    std::array<LinkedUnitEntry, kLinkedUnitCapacity> entries{};
    const int32_t n = vela::mt::CollectLinkedUnits(unit, entries, kLinkMaskAllKinds, 0);
    int32_t found = 0;
    for (int32_t i = 0; i < n && found < kLinkedUnitListSize - 1; ++i) {
        vela::mt::Coordinator* linked = entries[static_cast<size_t>(i)].unit;
        // A unit linked by several kinds is listed once.
        if (linked == nullptr || std::find(out.begin(), out.begin() + found + 1, linked) != out.begin() + found + 1) {
            continue;
        }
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
