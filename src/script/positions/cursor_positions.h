// Where the cursor goes to show a pilot. A stage script's "CURPOS_TBL" lists rows (a pilot, a pilot group or the
// fixed pilots; a position key; an offset; a local flag condition; cursor and camera choices); a pilot without a row
// is shown through the pilots related to it (at most eight followed), its squad's group, a fixed row, or at last
// cell (15, 15) with the cursor hidden. Main thread only.
#pragma once
#include <cstdint>
#include <span>

struct lua_State;
class TagListMng;
namespace rask::mt {
class TagDun;
}

// The cursor cell of a pilot with its offset already added, and how the cursor and camera show it.
struct CursorLookup {
    int32_t x = 0;
    int32_t y = 0;
    bool showCursor = false;
    bool fastCamera = false;
};
// The lookup over the "CURPOS_TBL" global of the state (no rows without a state or a valid table); false only when
// the lookup is entered more than kCursorLookupDepthLimit times inside itself (a row whose key names a pilot's
// cursor cell again).
inline constexpr int32_t kCursorLookupDepthLimit = 8;
bool FindPilotCursorCellIn(lua_State* state, int32_t pilotId, CursorLookup& out);

// The related pilots come from the master data's pilot relation table (data/master/event_id_tables.h); until it is
// loaded no pilot has a relation.
inline constexpr int32_t kRelationChainLimit = 8;

// While game flag 57 is set, a lookup for either of two pilots shows the battle participant holding the replacement
// pilot (or else the replacement robot) instead: the battle message override (script/battleev/battle_messages.h)
// names the four ids and sets the flag.

// The squad of the list that best shows the pilot's group: with several squads, the first whose slot-0 pilot has the
// pilot's group (groups 24, 25 and 41 count as 23), then either of the two groups the master data links to it; else
// the first squad with a unit. While the event view flag 0x400 is set, units of robot link key 268 are passed over.
inline constexpr uint32_t kEventViewSkipLinkKey268 = 0x400;
rask::mt::TagDun* PickSquadByPilotGroup(const TagListMng& tags, int32_t pilotId);

// Makes the member holding the pilot (or seating it as crew) the squad's shown member; nothing when none does.
void ShowPilotOnMap(rask::mt::TagDun* tag, int32_t pilotId);

// The first squad of the current battle (in the order of the squads in play) whose unit has the pilot (robot); null
// when none.
rask::mt::TagDun* GetBattleParticipantTagByPilot(int32_t pilotId);
rask::mt::TagDun* GetBattleParticipantTagByRobot(int32_t robotId);
