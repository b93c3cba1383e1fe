// Before a spirit command is offered: whether a pilot can use a kind now (and if not, why), which squads would
// receive it, and which pilots of a side hold a kind that could be spent on a given unit. The answers are small
// state numbers for the windows and the target-candidate mark of the squads.
#pragma once
#include <cstdint>

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "rules/spirits/spirit_holders.h"

namespace rask::mt {
class TagDun;
}
class MapAreaHighlight;

// Spirit-slot states; a window shows a slot as usable above 5.
enum : int32_t {
    kSpiritNotHeld = 0,     // no learned slot holds the kind
    kSpiritLocked = 2,      // the squad's spirit commands are locked
    kSpiritShortOfSp = 3,   // SP below the slot's current cost
    kSpiritNoEffect = 4,    // the command would do nothing for the unit it is meant for
    kSpiritUsable = 6,
};
inline constexpr int32_t kSpiritHolderCapacity = 243;

// The first learned slot of the pilot holding the kind (written to outSlot, -1 when none; may be null), then the
// lock of the squad before the SP: kSpiritNotHeld, kSpiritLocked, kSpiritShortOfSp or kSpiritUsable.
int32_t CheckSpiritUsable(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, PilotObject* pilot, int32_t kind,
                          int32_t* outSlot);
// Clears the target marks and lists (into out, 243 entries, when given) the squads of the target's side whose crew
// holds the kind in a learned slot; each such slot's display state is written (kSpiritNoEffect when the kind would
// do nothing for the target unit). Nothing for a kind whose row lacks flag bit 2. The number of holders.
int32_t ListSpiritHolders(rask::mt::TagDun* targetTag, vela::mt::Coordinator* targetUnit, int32_t kind,
                          SpiritHolderEntry* out);
// The same, each holder's unit appended to `units` and its squad to `tags`.
int32_t ListSpiritHoldersInto(rask::mt::TagDun* targetTag, vela::mt::Coordinator* targetUnit, int32_t kind,
                              CoordinatorListMng& units, TagListMng& tags);
// 1 (and outFlag 1) when the squad's slot-0 unit would gain from the kind; else 0 (outFlag 0). outFlag may be null.
int32_t CanUseSpiritKind(rask::mt::TagDun* tag, int32_t kind, int16_t* outFlag);

// Marks and lists (into `out`, when given) the squads that would receive the kind from the user squad; the number
// of targets. With `firstOnly` the search ends at the first target (answering 1). An area command marks the four
// cells next to the user (highlighted when a highlight is given).
int32_t ListSpiritTargets(rask::mt::TagDun* user, int32_t kind, TagListMng* out, MapAreaHighlight* highlight,
                          bool firstOnly);
// Every target appended to `tags`; the count.
int32_t CollectTargetsIntoList(rask::mt::TagDun* user, int32_t kind, TagListMng& tags, MapAreaHighlight* highlight);
// 1 when the kind has a target from the user squad, else 0 (the unit is not read).
int32_t HasSpiritTarget(rask::mt::TagDun* user, vela::mt::Coordinator* unit, int32_t kind);
