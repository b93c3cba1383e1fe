// The display records of a pilot's six spirit slots, a robot's four part slots and a pilot's thirty skill slots:
// the flags and value a status screen shows per slot, and its four texts.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "data/records/unit_objects.h"

namespace vela::mt {
class Coordinator;
}

struct SlotTextRecord {
    uint8_t state = 0;        // skills: 1 while the skill's conditions hold
    uint8_t unused1 = 0;
    uint8_t empty = 0;        // no spirit kind, no skill, or a part record after the last slot
    uint8_t unavailable = 0;  // a spirit slot not yet learned, an empty part slot
    uint8_t condition = 0;    // spirits: SP below the cost; parts: the slot's used flag
    uint8_t unused5 = 0;
    int32_t value = 0;        // spirit cost, skill level, or the part row's byte 96 + 1
    std::string title;
    std::string description;
    std::string third;
    std::string fourth;

    // The numbers to 0 and the texts empty, keeping their storage.
    void Clear();
};

inline constexpr int32_t kSpiritSlotViewCount = 6;
inline constexpr int32_t kPartSlotViewCount = 4;

// The six spirit slots: an empty kind shows "Com_Blank"; a slot above the pilot's level (unless showAll) shows
// "Com_Q4"; otherwise the cost, SP below it, and the spirit row's name, description, target-type label and timing
// text. 6, or 0 (records untouched) without pilot or runtime record.
int32_t BuildSpiritSlotViews(const PilotObject* pilot, std::span<SlotTextRecord, kSpiritSlotViewCount> out,
                             bool showAll);
// The part slots below the unit's slot count: a part shows its row's texts (the pool flag picks the second
// description), an empty slot "Com_Bar7"; the records after the last slot "Com_Blank" with the empty flag. 1, or 0
// (records cleared) without unit or robot record.
int32_t BuildPartSlotViews(const vela::mt::Coordinator* unit, std::span<SlotTextRecord, kPartSlotViewCount> out);
