// The sixteen special unit motions: a constant table of what each motion needs (robot kind keys and their first
// form, robot features, a pilot skill, pilots, Will, an extra condition), what it shows (its cut-in) and what it
// changes (turns it lasts, game flags). Scripts address motions by group number, the map command menu by menu list.
#pragma once
#include <cstdint>
#include <span>

namespace vela::mt {
class Coordinator;
}

inline constexpr int32_t kMotionCount = 16;
inline constexpr int32_t kMotionGroupListCount = 14;
inline constexpr int32_t kMotionMenuListCount = 6;
inline constexpr int32_t kMotionNone = -1;

// Motion kinds.
inline constexpr int32_t kMotionKindScript = 0;
inline constexpr int32_t kMotionKindAuto = 1;  // triggered by the command-after check
inline constexpr int32_t kMotionKindMenu = 2;  // triggered from the map command menu

// The skill that also passes with the stronger skill.
inline constexpr int32_t kMotionSkillWithAlternative = 91;
inline constexpr int32_t kMotionAlternativeSkill = 100;

struct MotionRecord {
    const char* name;
    int32_t stateIndex;
    int32_t group;
    int32_t kind;
    int32_t reserved;
    const int16_t* kindKeys;  // ended by -1; null: none
    int16_t formBase;         // 0, or -1 without kind keys
    int16_t reserved2;
    int32_t feature1;  // robot feature numbers, -1 none
    int32_t feature2;
    int16_t skill;  // 0: no skill test
    int16_t skillLevel;
    int16_t robotKind;  // -1 any
    int16_t pilot1;     // pilot numbers; both -1: any
    int16_t pilot2;
    int16_t will;  // 0 or less: none
    bool (*condition)(vela::mt::Coordinator* unit);
    int16_t cutIn;  // negative: none
    int16_t level;  // turns; negative: unlimited
    int16_t flagOn;
    int16_t flagOff;
    uint8_t restore;
};

// Motion n for n from 0 to 15; null otherwise.
const MotionRecord* GetMotionRecord(int32_t motion);
// The motions a script group number (0 to 13) lists; empty outside that range.
std::span<const int32_t> GetMotionGroupList(int32_t group);
// The single-motion list of map command menu entry n (0 to 5); empty outside that range.
std::span<const int32_t> GetMotionMenuList(int32_t entry);
// The record's kind keys up to the ending -1 (empty without keys).
std::span<const int16_t> MotionKindKeys(const MotionRecord& record);
