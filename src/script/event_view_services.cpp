// What the event view state asks of the settings, the presentation and the unit rules: the three map display options
// an event switches off, the date caption's reset at a stage reset and the refresh of the squads marked while an
// event ran.
#include "script/event_view_services.h"

#include <array>
#include <cstddef>

#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "rules/robots/robot_values.h"
#include "script/script_presentation.h"

namespace {

// The option settings keep no map option groups: the three options are the event view's own, 0 at start.
std::array<uint8_t, 3> g_mapDisplayOptions{};

}  // namespace

uint8_t GetMapDisplayOption(MapDisplayOption option) {
    return g_mapDisplayOptions[static_cast<std::size_t>(option)];
}

void SetMapDisplayOption(MapDisplayOption option, uint8_t value) {
    g_mapDisplayOptions[static_cast<std::size_t>(option)] = value;
}

void UpdateNowDateFlag() { ResetDateDisplay(); }

void RefreshMarkedTags(const TagListMng& list) {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(list)) {
        for (int32_t slot = 0; slot < tag->SlotCount(); ++slot) {
            if (vela::mt::Coordinator* unit = tag->SlotAt(slot)) RecomputeParameters(unit, kRecomputeAll);
        }
    }
}
