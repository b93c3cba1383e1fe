// Stand-in: the player's map option groups are not built; the three map display options an event touches are kept
// here (0 at start). The date display and the refresh of marked squads are counted only.
#include "script/event_view_services.h"
#include "script/event_view_services_standin.h"

#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_registry.h"

#include <array>

namespace {

std::array<uint8_t, 3> g_mapDisplayOptions{};
standin::EventViewServiceCalls g_viewServiceCalls;

}  // namespace

uint8_t GetMapDisplayOption(MapDisplayOption option) {
    return g_mapDisplayOptions[static_cast<std::size_t>(option)];
}

void SetMapDisplayOption(MapDisplayOption option, uint8_t value) {
    g_mapDisplayOptions[static_cast<std::size_t>(option)] = value;
}

void UpdateNowDateFlag() { ++g_viewServiceCalls.dateUpdates; }

void RefreshMarkedTags(const TagListMng& list) {
    ++g_viewServiceCalls.refreshedLists;
    g_viewServiceCalls.refreshedTags += static_cast<int>(rask::mt::TagsInList(list).size());
}

namespace standin {
EventViewServiceCalls& GetEventViewServiceCalls() { return g_viewServiceCalls; }
void ResetEventViewServices() {
    g_mapDisplayOptions = {};
    g_viewServiceCalls = {};
}
}  // namespace standin
