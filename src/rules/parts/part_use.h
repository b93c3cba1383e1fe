// Consumable parts: the twelve part kinds 42..53 that a unit uses once per stage from the map's command menu. Each
// kind has a use class (who may receive it), a usefulness test per unit, a target search, and a record that
// carries its amounts from the preparation (which the confirmation window shows) to the application.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "rules/spirits/unit_commands.h"

class MapAreaHighlight;

// Use classes (GetPartUseClass).
enum : int32_t {
    kPartUseSelf = 0,         // the user or, with the part-range skill, a friendly squad in range
    kPartUseCrew = 1,         // one chosen crew pilot of such a squad
    kPartUseFriendList = 2,   // every marked friendly squad of the map
    kPartUseHostileList = 3,  // every marked hostile squad of the map
    kPartUseArea = 4,         // the user and the marked friendly squads around it
    kPartUseNone = 5,         // not a consumable
};
inline constexpr int32_t kFirstConsumablePart = 42;
inline constexpr int32_t kLastConsumablePart = 53;
inline constexpr int32_t kPartAreaEntries = 5;

int32_t GetPartUseClass(int32_t kind);
// Classes 2 and 3 (every marked squad of one side: one area effect).
bool IsMultiTargetPart(int32_t kind);
// Classes 0 and 1 (a chosen squad, or a chosen crew pilot of it).
bool IsTargetablePartClass(int32_t kind);
// The SP a crew part (47..49) restores at most: byte 96 of its part row; 0 without a row.
int32_t GetPartSpAmount(int32_t kind);

// The slot holds a consumable whose used flag is set.
bool IsPartSlotUsed(const vela::mt::Coordinator* unit, int32_t slot);
// For a consumable: the used flag is set and the linked units follow.
void MarkPartSlotUsed(vela::mt::Coordinator* unit, int32_t slot);

// Whether the consumable would do anything for the unit (HP, EN, SP below their maxima, ammunition missing,
// tension below 10, the unit command's effect, Will that can drop); false for any other kind.
bool IsPartUsefulOnUnit(int32_t kind, vela::mt::Coordinator* unit, rask::mt::TagDun* tag);
// The same test on the squad's unit for classes 0..4.
bool IsPartUsefulOnSquad(int32_t kind, rask::mt::TagDun* tag);
// For kinds 47..49: the crew members whose SP is below their maximum, each with its crew position's flag set to 1
// (flags may be null); the count. 0 for any other kind.
int32_t ListPartCrewTargets(int32_t kind, const vela::mt::Coordinator* unit, int16_t* flags);

// A part use in preparation: the command record with the part's own fields. The area, follow-up and multi-target
// fields are set only through the setters.
struct PartUseRecord : UnitCommandRecord {
    struct AreaEntry {
        rask::mt::TagDun* tag;
        int32_t hp;
        int32_t en;
    };

    int32_t tensionGain = -1;
    bool areaMode = false;
    int32_t areaCount = 0;
    AreaEntry area[kPartAreaEntries] = {};
    rask::mt::TagDun* followUser = nullptr;
    vela::mt::Coordinator* followUnit = nullptr;
    PilotObject* followPilot = nullptr;
    int32_t followKind = 0;
    bool multiMode = false;
    int32_t multiKind = 0;
    int32_t multiCount = 0;
    rask::mt::TagDun* multi[kMaxCollectedSquads] = {};

    void Reset() { *this = PartUseRecord{}; }
    void SetUser(rask::mt::TagDun* tag, vela::mt::Coordinator* unit);
    void SetTarget(rask::mt::TagDun* tag) { targetTag = tag; }
    void SetMultiTargetMode(bool on) { multiMode = on; }
    // Sets the kind and empties the list.
    void SetMultiTargetKind(int32_t kind);
    // Ignored beyond 243 squads.
    void AddMultiTarget(rask::mt::TagDun* tag);
    void SetAreaMode(bool on) { areaMode = on; }
    void SetTensionGain(int32_t gain) { tensionGain = gain; }
    void SetHpGain(int32_t gain) { hp = gain; }
    void SetEnGain(int32_t gain) { en = gain; }
    void SetSpGain(int32_t crewPosition, int32_t gain);
    // A listed squad has its values replaced; a new one is appended while fewer than 5 are listed.
    void AddAreaEntry(rask::mt::TagDun* tag, int32_t hpGain, int32_t enGain);
    void SetFollowUp(rask::mt::TagDun* user, vela::mt::Coordinator* unit, PilotObject* pilot, int32_t kind);
    // A listed squad gets the amount; a new one is appended while fewer than 243 are listed.
    void PutListedSquad(rask::mt::TagDun* tag, int32_t amount);
};

// Clears the target marks and marks (and lists into out, when given) the squads the part can be used on from the
// user; the count, at most 243.
int32_t ListPartTargets(rask::mt::TagDun* userTag, vela::mt::Coordinator* userUnit, int32_t kind, TagListMng* out,
                        MapAreaHighlight* highlight);
// The four part slots' states: -2 no consumable (or beyond the slot count), -1 used, 1 a target exists, 0 none;
// the number of slots with state 1.
int32_t ListUsablePartSlots(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t (&states)[4]);
// The slot-0 unit has an unused consumable with a target; the out flag (may be null) is set to 1 then, else 0.
bool HasUsablePart(rask::mt::TagDun* tag, int32_t* outFlag);

// Fills the record for a single-target or area part: 0, or -1 when refused (kind 0 or 87 and above, a list or
// non-consumable class, a target without robot or pilot or not in slot 0, a crew pilot outside the target's crew).
// Ammunition parts refill at once.
int32_t PreparePartUse(rask::mt::TagDun* userTag, vela::mt::Coordinator* userUnit, int32_t kind,
                       PartUseRecord& record, rask::mt::TagDun* targetTag, vela::mt::Coordinator* targetUnit,
                       PilotObject* chosenPilot);
// Lists every marked squad in play for a list part (classes 2, 3); -1 for any other class.
int32_t PrepareMultiTargetPartUse(rask::mt::TagDun* userTag, vela::mt::Coordinator* userUnit, int32_t kind,
                                  PartUseRecord& record);
// Applies a prepared record; -1 without user squad and unit.
int32_t ApplyPartUse(PartUseRecord& record);

// The map window's restores: kind 0 HP + min(6000, missing), 1 EN + min(250, missing), 2 the ammunition refilled at
// once. -1 without robot data or when the unit is not in the squad.
int32_t PrepareSimpleRestore(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t kind,
                             PartUseRecord& record);
// Adds the gains to the target squad's unit, updates its linked units and raises game-state flag 0x2; -1 when the
// record has no target squad with a unit.
int32_t ApplySimpleRestore(PartUseRecord& record);
