// The states of the 25 unit commands of the map's command menu for a squad: hidden (0), offered (1) or offered
// greyed out (-1), computed in one pass for a menu context and kept in one shared record that the menu, its key
// help and the special-command windows read until the next build. Also the targets of the EX orders and of special
// command 18.
#pragma once
#include <cstdint>
#include <span>

#include "data/lists/unit_list_mng.h"

namespace rask::mt {
class TagDun;
}

inline constexpr int32_t kMapCommandCount = 25;

// Unit command numbers (rows of the unit command menu).
enum : int32_t {
    kCommandPersuade = 0,
    kCommandLoad = 1,
    kCommandMove = 2,
    kCommandTakeOff = 3,
    kCommandAttack = 4,
    kCommandExAction = 5,
    kCommandExOrder = 6,
    kCommandRepair = 7,
    kCommandSupply = 8,
    kCommandGround = 9,
    kCommandSky = 10,
    kCommandUnder = 11,
    kCommandWater = 12,
    kCommandParts = 13,
    kCommandTransform = 14,
    kCommandSpecial15 = 15,
    kCommandSpecial16 = 16,
    kCommandSeparate = 17,
    kCommandSpecial18 = 18,
    kCommandSpecial19 = 19,
    kCommandSpecial20 = 20,
    kCommandSpirit = 21,
    kCommandAbility = 22,
    kCommandWait = 23,
    kCommandCollect = 24,
};

// Menu contexts: 1 before moving, 2 after moving, 3 the move-only menu, 7 the free cursor's menu (move, layer
// changes, EX action, parts, transform and the special commands; no move once the squad's action has ended),
// 8 after moving onto a carrier.
enum : int32_t {
    kMenuBeforeMove = 1,
    kMenuAfterMove = 2,
    kMenuMoveOnly = 3,
    kMenuSpecial = 7,
    kMenuOntoCarrier = 8,
};

inline constexpr int32_t kExOrderCount = 4;
// EX-order states: 1 unaffordable, 0 affordable with a target, 2 affordable without one, 3 locked.
enum : int32_t { kExOrderReady = 0, kExOrderUnaffordable = 1, kExOrderNoTarget = 2, kExOrderLocked = 3 };

struct MapCommandStates {
    int32_t states[kMapCommandCount];
    int16_t secondary[kMapCommandCount];  // 13 parts, 14 transform, 16 special 16, 17 separation: 1 or -1
    int32_t presetOne[5];
    int32_t reserved[8];
    int32_t values[kMapCommandCount];     // preset -1
    int32_t exOrders[kExOrderCount];      // preset 2
    int32_t special16Variant;             // 4, 5 or 6
    uint8_t command18Flag;                // 1 when command 18 is offered without a target

    // Every state hidden, the preset fields at their presets.
    void Reset();
};

// Builds the states of the squad for the menu context; `carrier` is the carrier squad at the destination (may be
// null). An AI-controlled squad gets everything hidden. The record is copied to the shared record.
void BuildMapCommandStates(rask::mt::TagDun* tag, int32_t context, MapCommandStates& record,
                           rask::mt::TagDun* carrier);
// The states of the last menu built.
const MapCommandStates& GetMapCommandStates();
void ResetMapCommandStates();

int32_t GetTransformCommandState(rask::mt::TagDun* tag, int32_t context, bool afterMove, MapCommandStates& record);
int32_t GetSpecialCommand16State(rask::mt::TagDun* tag, MapCommandStates& record);
// 0 for a squad that is not an active player squad; else the four order states, and -1 when the EX orders are
// locked (all four 3) or 1.
int32_t GetExOrderStates(rask::mt::TagDun* tag, MapCommandStates& record);
// The squads an EX order (0..3) can be issued to, marked and written to `out` (at most its size); the count.
int32_t ListExOrderTargets(rask::mt::TagDun* tag, int32_t order, std::span<rask::mt::TagDun*> out, bool highlight);
// The same appended to a squad list.
int32_t ListExOrderTargetsInto(rask::mt::TagDun* tag, int32_t order, TagListMng& list, bool highlight);

// Hostile squads of the map (aboard ones included) whose unit's crew does not hold both spirit effects 31 and 24.
// outTotal: the hostile squads looked at; outCount: the targets; out (may be null): the targets appended. With
// firstOnly the search stops at the first target.
void ListCommand18Targets(rask::mt::TagDun* tag, bool firstOnly, int32_t* outTotal, int32_t* outCount,
                          TagListMng* out);
// 1 a target exists, -1 hostile squads exist but none is a target, 0 no hostile squad.
int32_t HasCommand18Target(rask::mt::TagDun* tag);
int32_t CountCommand18Targets(rask::mt::TagDun* tag, TagListMng* out);
