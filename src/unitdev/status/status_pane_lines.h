// The lines the status pages draw from their display records: spirit commands, part slots, robot features and the
// colour of a skill name. Worked out apart from the drawing, so that each list's rules stand on their own.
#pragma once
#include "data/windows/slot_views.h"
#include "rules/robots/robot_ability_bits.h"

#include <cstdint>
#include <span>

struct StatusTextLine {
    const char* text = nullptr;
    uint8_t alpha = 255;
    uint8_t bordered = 0;
    int32_t value = 0;  // the spirit's SP cost, the part slot's image state
};

inline constexpr uint8_t kStatusDimAlpha = 128;
inline constexpr int32_t kStatusFeatureLines = 4;

// Spirit commands in slot order until the first empty slot; half alpha for a spirit short of SP or not learned.
int32_t CollectSpiritLines(std::span<const SlotTextRecord> spirits, std::span<StatusTextLine> out);
// Part slots in order until the first absent one; half alpha for a spent consumable part.
int32_t CollectPartSlotLines(std::span<const SlotTextRecord> parts, std::span<StatusTextLine> out);
// The robot's feature entries (bordered when asked and the entry is usable now), then `filler` lines up to four.
int32_t CollectFeatureLines(const RobotAbilityList& features, const char* filler, bool bordered,
                            std::span<StatusTextLine, kStatusFeatureLines> out);
// A skill name's colour: grey when it cannot be used, highlighted while in force, else white.
uint32_t SkillLineColour(const SlotTextRecord& skill);
inline constexpr uint32_t kSkillColourGrey = 0x808080FFu;
inline constexpr uint32_t kSkillColourActive = 0xFF80FF80u;
inline constexpr uint32_t kSkillColourWhite = 0xFFFFFFFFu;
// Bit 0 of the robot feature slot: the robot has the feature.
bool HasRobotFeatureSlot(const RobotAbilityList& features, int32_t slot);
