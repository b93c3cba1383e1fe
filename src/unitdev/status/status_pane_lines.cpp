/*
 * Turns the spirits, parts and features of the display records into lines ready to draw, and picks
 * skill colours and tests feature slots. The spirit and part collectors return how many lines they
 * wrote and leave the rest of `out` as it was, so callers must stop at that count. Their texts
 * point into the records passed in, which must stay unchanged while the lines are used.
 */
#include "unitdev/status/status_pane_lines.h"

#include "rules/robots/robot_ability_texts.h"

#include <algorithm>

namespace {

constexpr uint8_t kFeatureUsableBit = 0x08;

}  // namespace

int32_t CollectSpiritLines(std::span<const SlotTextRecord> spirits, std::span<StatusTextLine> out) {
    int32_t count = 0;
    for (const SlotTextRecord& spirit : spirits) {
        // Stops rather than skips: a filled slot after an empty one is not listed. A full `out`
        // ends the list too.
        if (spirit.empty != 0 || static_cast<std::size_t>(count) >= out.size()) break;
        const bool dim = spirit.condition != 0 || spirit.unavailable != 0;
        out[static_cast<std::size_t>(count++)] = {spirit.title.c_str(), dim ? kStatusDimAlpha : uint8_t{255}, 0,
                                                  spirit.value};
    }
    return count;
}

int32_t CollectPartSlotLines(std::span<const SlotTextRecord> parts, std::span<StatusTextLine> out) {
    int32_t count = 0;
    for (const SlotTextRecord& part : parts) {
        if (part.empty != 0 || static_cast<std::size_t>(count) >= out.size()) break;
        out[static_cast<std::size_t>(count++)] = {part.title.c_str(),
                                                  part.condition != 0 ? kStatusDimAlpha : uint8_t{255}, 0, part.value};
    }
    return count;
}

int32_t CollectFeatureLines(const RobotAbilityList& features, const char* filler, bool bordered,
                            std::span<StatusTextLine, kStatusFeatureLines> out) {
    // The count is clamped before it indexes the entries. With 2 listed features, two names and
    // two fillers are written and 4 is returned.
    const int32_t listed = std::clamp<int32_t>(features.listedCount, 0, kRobotAbilityListedMax);
    int32_t count = 0;
    for (; count < listed && count < kStatusFeatureLines; ++count) {
        const RobotAbilityListEntry& entry = features.entries[count];
        out[static_cast<std::size_t>(count)] = {GetRobotAbilityNameRecord(entry.nameRecord), 255,
                                                static_cast<uint8_t>(bordered && (entry.flags & kFeatureUsableBit) != 0),
                                                0};
    }
    for (; count < kStatusFeatureLines; ++count) out[static_cast<std::size_t>(count)] = {filler, 255, 0, 0};
    return count;
}

uint32_t SkillLineColour(const SlotTextRecord& skill) {
    // Tested first, so a skill that has both marks is grey.
    if (skill.condition != 0) return kSkillColourGrey;
    if (skill.state != 0) return kSkillColourActive;
    return kSkillColourWhite;
}

bool HasRobotFeatureSlot(const RobotAbilityList& features, int32_t slot) {
    if (slot < 0 || slot >= kRobotAbilitySlotCount) return false;
    return (features.slots[slot].flags & 0x01) != 0;
}
