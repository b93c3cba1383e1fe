/*
 * Decodes a small bonus number packed into a robot's upgrade bytes and answers rule queries and
 * text lookups from it. The rule queries compare the raw number, so values 11 to 15 match none of
 * them. The text lookups first fold it into the range of a key table built at compile time, then
 * fetch the scene text into one shared buffer.
 */
#include "rules/robots/custom_bonus.h"

#include <algorithm>
#include <array>

#include "rules/effects/effect_front_ends.h"
#include "rules/effects/weapon_selectors.h"
#include "rules/tables/ability_texts.h"
#include "rules/tables/text_keys.h"

namespace {

constexpr int32_t kCustomBonusNone = 10;

// Our keys: "CUSTOM_NameNN" and "CUSTOM_DescNN" per kind.
constexpr std::array<TextKeyBlock, kCustomBonusKindCount> BuildCustomBonusKeys() {
    std::array<TextKeyBlock, kCustomBonusKindCount> keys{};
    for (int kind = 0; kind < kCustomBonusKindCount; ++kind) {
        char name[] = "CUSTOM_Name00";
        char desc[] = "CUSTOM_Desc00";
        // Positions 11 and 12 are the two trailing digits in both literals, so the prefixes must
        // stay equally long; kind 7 gives "07", kind 10 gives "10".
        name[11] = desc[11] = static_cast<char>('0' + kind / 10);
        name[12] = desc[12] = static_cast<char>('0' + kind % 10);
        keys[static_cast<size_t>(kind)] = MakeTextKeys(name, desc);
    }
    return keys;
}

constexpr std::array<TextKeyBlock, kCustomBonusKindCount> kCustomBonusKeys = BuildCustomBonusKeys();

// The kind a robot's texts show.
int32_t DisplayKind(const RobotObject* robot) {
    // A missing robot shows the texts of kind 10, while GetCustomBonusKind answers 0 for it.
    if (robot == nullptr || robot->data == nullptr) return kCustomBonusNone;
    const int32_t kind = GetCustomBonusKind(robot);
    return kind > kCustomBonusNone ? kCustomBonusNone : kind;
}

const char* KeyText(int32_t kind, int32_t key) {
    // Names and descriptions share this buffer, so the next call overwrites the last result; copy
    // one before fetching the other.
    static char buffer[kAbilityTextSize];
    GetSceneText(GetCustomBonusKeys(kind).keys[key], buffer);
    return buffer;
}

// The terrain kinds 1..4 make free; -1 for the other kinds.
int32_t FreeTerrainOf(const RobotObject* robot) {
    const int32_t kind = GetCustomBonusKind(robot);
    // Kind 3 gives terrain 2; results stay within 0..3, which GetCustomBonusTerrainRanks relies on
    // to index its array.
    return kind >= 1 && kind <= 4 ? kind - 1 : -1;
}

}  // namespace

int32_t GetCustomBonusKind(const RobotObject* robot) {
    return robot != nullptr && robot->data != nullptr ? robot->data->upgrades[3] & 0xF : 0;
}

const TextKeyBlock& GetCustomBonusKeys(int32_t kind) {
    return kCustomBonusKeys[static_cast<size_t>(std::clamp(kind, 0, kCustomBonusNone))];
}

const char* GetCustomBonusNameText(int32_t kind) { return KeyText(std::min(kind, kCustomBonusNone), 0); }

const char* GetUnitCustomBonusNameText(const RobotObject* robot) { return KeyText(DisplayKind(robot), 0); }

const char* GetUnitCustomBonusDescText(const RobotObject* robot) { return KeyText(DisplayKind(robot), 1); }

int32_t GetCustomBonusPercent7(const vela::mt::Coordinator* unit) {
    return unit != nullptr && GetCustomBonusKind(unit->robot) == 7 ? 50 : 100;
}

int32_t GetCustomBonusMove5(const RobotObject* robot) { return GetCustomBonusKind(robot) == 5 ? 1 : 0; }

int32_t GetCustomBonusTerrain(const RobotObject* robot, int32_t terrain) {
    const int32_t free = FreeTerrainOf(robot);
    // Without the sign test, a terrain of -1 would equal the "none" value and count as free.
    return free >= 0 && free == terrain ? 0 : -1;
}

void GetCustomBonusTerrainRanks(const RobotObject* robot, int16_t (&out)[4]) {
    std::fill(std::begin(out), std::end(out), int16_t{-1});
    const int32_t free = FreeTerrainOf(robot);
    if (free >= 0) out[free] = 0;
}

bool HasCustomBonusRange6(vela::mt::Coordinator* unit, const WeaponRecord* weapon) {
    if (unit == nullptr || GetCustomBonusKind(unit->robot) != 6) return false;
    // Without a weapon the question is only whether the unit has the bonus.
    if (weapon == nullptr) return true;
    return WeaponSelectorLongRange(weapon, GetWeaponRangeEffect(unit, weapon));
}
