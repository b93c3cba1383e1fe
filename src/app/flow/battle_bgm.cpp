// The battle BGM choice and the BGM unlocks of units (declared in app/progress/battle_bgm.h and, for
// RequestBattleBgm, app/settings/map_services.h).
#include "app/progress/battle_bgm.h"

#include "app/progress/game_progress.h"
#include "app/settings/map_services.h"
#include "battle/prep/battle_prep.h"
#include "data/coordinator.h"
#include "data/records/group_record.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/windows/bgm_numbers.h"
#include "data/services/robot_seen.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "rules/roster/unit_finders.h"
#include "rules/script_rules/roster_summary.h"
#include "map/providers/script_bgm.h"
#include "script/script_music.h"

#include <array>

using vela::mt::Coordinator;

namespace {

// Pilots of one family whose battles always play BGM 75.
constexpr int32_t kAssignedFamilyBgm = 75;
// The weapon index -1 ties the row to no weapon. The id's top bit is set, so it becomes a negative
// int32_t, the type in which pilot ids are compared.
constexpr BattleBgmAssignment FamilyRow(uint32_t pilotId) {
    return {kBattleBgmRowPilot, static_cast<int32_t>(pilotId), -1, kAssignedFamilyBgm};
}
constexpr uint32_t kFamilyFirstPilot = 0xC940001Au;
constexpr uint32_t kFamilyStep = 0x100u;

// Twenty-five pilots lie 0x100 apart, from 0xC940001A to 0xC940181A (24 * 0x100 = 0x1800); the one
// at 0xC940331A lies outside that run and is written out. The end row closes the table and is
// never matched itself.
constexpr std::array<BattleBgmAssignment, 27> kBattleBgmAssignments = {{
    FamilyRow(kFamilyFirstPilot + 0 * kFamilyStep),  FamilyRow(kFamilyFirstPilot + 1 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 2 * kFamilyStep),  FamilyRow(kFamilyFirstPilot + 3 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 4 * kFamilyStep),  FamilyRow(kFamilyFirstPilot + 5 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 6 * kFamilyStep),  FamilyRow(kFamilyFirstPilot + 7 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 8 * kFamilyStep),  FamilyRow(kFamilyFirstPilot + 9 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 10 * kFamilyStep), FamilyRow(kFamilyFirstPilot + 11 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 12 * kFamilyStep), FamilyRow(kFamilyFirstPilot + 13 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 14 * kFamilyStep), FamilyRow(kFamilyFirstPilot + 15 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 16 * kFamilyStep), FamilyRow(kFamilyFirstPilot + 17 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 18 * kFamilyStep), FamilyRow(kFamilyFirstPilot + 19 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 20 * kFamilyStep), FamilyRow(kFamilyFirstPilot + 21 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 22 * kFamilyStep), FamilyRow(kFamilyFirstPilot + 23 * kFamilyStep),
    FamilyRow(kFamilyFirstPilot + 24 * kFamilyStep), FamilyRow(0xC940331Au),
    {kBattleBgmRowEnd, 0, 0, 0},
}};

// Option bytes of the progress record (offsets 660, 661 and 672).
constexpr int kOptionDecideByPriority = 660 - 659;
// The options array starts at record offset 659, so the three options have the indexes 1, 2 and
// 13.
constexpr int kOptionIgnoreForcedBgm = 661 - 659;
constexpr int kOptionSideRuleMode = 672 - 659;
constexpr int32_t kSideRuleSide = 2;

// Selection kinds and the unlock rules of a table row's kind byte (low nibble; the high nibble is the category).
constexpr int32_t kSelectionAll = 1;
constexpr int32_t kSelectionFlagged = 2;
// A kind byte of 0x11, for example, is category 1 with rule 1: part of the normal list, and
// offered once its BGM is unlocked.
constexpr uint8_t kUnlockHeard = 1;
constexpr uint8_t kUnlockAlways = 2;
constexpr uint8_t kUnlockBySwitch = 3;
constexpr uint8_t kNormalListCategory = 1;
constexpr int32_t kUnlockSetSize = 256;
constexpr uint8_t kBgmListEnd = 0xFF;

// The BGM sources of ResolveBgmId.
constexpr int32_t kSourceRobotTheme = 0;
constexpr int32_t kSourcePlayerSide = 1;
constexpr int32_t kSourceWeapon = 3;

bool Option(int n) { return GetGameProgress().options[n] != 0; }

// A missing unit or group record counts as priority 0, just like a record that holds 0.
int32_t BgmPriority(const Coordinator* unit) {
    const RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    return record != nullptr ? record->bgmPriority : 0;
}

bool HasRobot(const Coordinator* unit) { return unit != nullptr && unit->robot != nullptr; }

// Gives null for a slot outside the weapon array, so callers may pass the negative slot that
// stands for no weapon in use.
const WeaponRecord* WeaponOf(const RobotObject* robot, int32_t slot) {
    if (robot == nullptr || robot->weapons == nullptr || slot < 0 || slot >= kWeaponSlotCount) return nullptr;
    return robot->weapons->weapons[slot];
}

// The robot's theme file (if any) becomes the pending user-music choice; then the theme's value, resolved.
int32_t RobotThemeBgm(const Coordinator* unit) {
    const RobotDefinition* definition = unit->robot != nullptr ? unit->robot->definition : nullptr;
    GetSlotFile(kSlotKindRobot, &definition, true, -1);
    return ResolveBgmId(kSourceRobotTheme, unit, true, nullptr, 0);
}

// The unit's own BGM: of its weapon in use, else of its robot.
int32_t UnitBgm(const Coordinator* unit, int32_t weapon) {  // unit not null
    return weapon >= 0 ? battle_bgm::WeaponBgm(unit, unit->robot, weapon) : RobotThemeBgm(unit);
}

// The option byte picks the rule: 0 the stored default BGM, 1 the one resolved for source 1
// without a unit, other values the BGM of one of the two units. Unlike PriorityBgm, that last case
// looks at neither assignment slots nor default bytes.
int32_t SideRuleBgm(const Coordinator* a, int32_t aw, const Coordinator* d, int32_t dw) {
    switch (GetGameProgress().options[kOptionSideRuleMode]) {
        case 0:
            GetSlotFile(kSlotKindGlobal0, nullptr, true, -1);
            return GetGameProgress().defaultBattleBgm;
        case 1:
            GetSlotFile(kSlotKindGlobal1, nullptr, true, -1);
            return ResolveBgmId(kSourcePlayerSide, nullptr, true, nullptr, 0);
        default: {
            // Strictly smaller, so a tie goes to the first unit: with 3 against 2 the second unit
            // decides, with 2 against 2 the first.
            const bool defender = BgmPriority(d) < BgmPriority(a);
            const Coordinator* unit = defender ? d : a;
            // A null unit counts as priority 0 and can therefore win the comparison against a
            // positive one.
            if (unit == nullptr) return -1;
            return UnitBgm(unit, defender ? dw : aw);
        }
    }
}

// The BGM the priority rule gives: the unit with the smaller priority value (the attacker on a tie) plays its
// weapon's or its robot's BGM; one without an assignment slot plays its record's default byte.
int32_t PriorityBgm(const Coordinator* a, int32_t aw, const Coordinator* d, int32_t dw) {
    const bool defender = BgmPriority(d) < BgmPriority(a);
    const Coordinator* unit = defender ? d : a;
    const int32_t weapon = defender ? dw : aw;
    // Without a robot and its definition there is neither a theme slot nor a default byte to read,
    // so the rule gives -1.
    if (!HasRobot(unit) || unit->robot->definition == nullptr) return -1;
    if (weapon < 0) {
        const RobotDefinition* definition = unit->robot->definition;
        return GetRobotThemeSlot(definition) >= 0 ? RobotThemeBgm(unit) : definition->defaultBgm;
    }
    const WeaponRecord* record = WeaponOf(unit->robot, weapon);
    if (record == nullptr) return -1;
    return GetWeaponBgmSlot(record) >= 0 ? battle_bgm::WeaponBgm(unit, unit->robot, weapon) : record->defaultBgm;
}

}  // namespace

std::span<const BattleBgmAssignment> GetBattleBgmAssignments() { return kBattleBgmAssignments; }

int32_t FindAssignedBattleBgm(const Coordinator* attacker, int32_t attackerWeapon, const Coordinator* other,
                              int32_t otherWeapon) {
    return FindAssignedBattleBgm(attacker, attackerWeapon, other, otherWeapon, kBattleBgmAssignments);
}

// The order decides: the script's forced BGM comes before the table, and then the first row that
// settles the matter ends the search. The result -1 means that nothing was assigned, and
// RequestBattleBgm goes on to its own rules.
int32_t FindAssignedBattleBgm(const Coordinator* attacker, int32_t attackerWeapon, const Coordinator* other,
                              int32_t otherWeapon, std::span<const BattleBgmAssignment> rows) {
    const bool ignoreForced = Option(kOptionIgnoreForcedBgm);
    const int32_t forced = GetScriptMusicState().highPriorityBattleBgm;
    if (!ignoreForced && forced >= 0) return forced;
    const int32_t attackerPilot = Coordinator::GetPilotId(attacker);
    const int32_t otherPilot = Coordinator::GetPilotId(other);
    for (const BattleBgmAssignment& row : rows) {
        if (row.kind == kBattleBgmRowEnd) break;
        switch (row.kind) {
            case kBattleBgmRowSideRule:
                if (GetUnitTagSide(attacker) == kSideRuleSide) {
                    return SideRuleBgm(attacker, attackerWeapon, other, otherWeapon);
                }
                break;
            case kBattleBgmRowPilotWithRobot:
                // The option that ignores the script's forced BGM also turns off this kind of row;
                // the other kinds still apply.
                if (ignoreForced) break;
                if ((row.pilotId == attackerPilot && HasRobot(attacker)) ||
                    (row.pilotId == otherPilot && HasRobot(other))) {
                    return row.bgmId;
                }
                break;
            case kBattleBgmRowPilot:
            case kBattleBgmRowPilotOnly: {
                // If both units have the row's pilot, the attacker's robot and weapon are the ones
                // used, and the other unit is not tried even when the attacker has no robot.
                const bool isAttacker = row.pilotId == attackerPilot;
                if (!isAttacker && row.pilotId != otherPilot) break;
                const Coordinator* unit = isAttacker ? attacker : other;
                const int32_t weapon = isAttacker ? attackerWeapon : otherWeapon;
                if (!HasRobot(unit)) break;
                if (row.weaponIndex >= 0) {
                    // A row bound to a weapon needs one in use: without it the whole search ends
                    // here, and later rows are not tried.
                    if (weapon < 0) return -1;
                    // A match plays the weapon's own BGM and not the row's bgmId. The indexes are
                    // compared as 16-bit values. A kBattleBgmRowPilotOnly row with a weapon index
                    // gives nothing, and the search goes on to the next row.
                    if (row.kind == kBattleBgmRowPilot &&
                        static_cast<int16_t>(row.weaponIndex) == static_cast<int16_t>(weapon)) {
                        return battle_bgm::WeaponBgm(unit, unit->robot, weapon);
                    }
                    break;
                }
                // Priority 0 lets the robot's theme take the place of the row's BGM: a row with
                // BGM 75 gives 75 at priority 1 but the theme at priority 0.
                if (BgmPriority(unit) != 0) return row.bgmId;
                return RobotThemeBgm(unit);
            }
            default: break;
        }
    }
    return -1;
}

// Asks for the weapon's file first and resolves its number second, the same order as in
// RobotThemeBgm. A slot without a weapon gives -1 and asks for neither.
int32_t battle_bgm::WeaponBgm(const Coordinator* unit, const RobotObject* robot, int32_t weapon) {
    const WeaponRecord* record = WeaponOf(robot, weapon);
    if (record == nullptr) return -1;
    GetWeaponSlotFile(record, true);
    return ResolveBgmId(kSourceWeapon, unit, true, record, 0);
}

void RequestBattleBgm() {
    // Drops the file of an earlier request, because HasCurrentBgmFile below decides whether user
    // music is requested; the steps in between may choose a new file.
    ClearCurrentBgmFile();
    const BattlePrepData& prep = GetBattlePrepState().Data();
    const Coordinator* attacker = prep.attacker.Participant(0);
    int32_t attackerWeapon = prep.attacker.WeaponSlot(0);
    const Coordinator* defender = prep.defender.Participant(0);
    int32_t defenderWeapon = prep.defender.WeaponSlot(0);
    // Without a defender the attacker is set against itself: the priorities tie, and its own robot
    // and weapon decide.
    if (defender == nullptr) {
        defender = attacker;
        defenderWeapon = attackerWeapon;
    }
    // This stays the request when the two units may not have their own battle BGM.
    int32_t bgm = GetScriptMusicState().stageMapBgm;
    if (IsOwnBattleBgmAllowed(attacker, defender, attackerWeapon, defenderWeapon)) {
        bgm = FindAssignedBattleBgm(attacker, attackerWeapon, defender, defenderWeapon);
        if (bgm == -1) {
            // Without the option, both priorities must be nonzero for the priority rule. With 3
            // and 0 the else branch runs and neither unit's own BGM is used.
            if (Option(kOptionDecideByPriority) || (BgmPriority(attacker) != 0 && BgmPriority(defender) != 0)) {
                bgm = PriorityBgm(attacker, attackerWeapon, defender, defenderWeapon);
            } else {
                bgm = ResolveBgmId(kSourcePlayerSide, nullptr, true, nullptr, 0);
                GetSlotFile(kSlotKindGlobal1, nullptr, true, -1);
            }
        }
    }
    const int32_t userMusic = HasCurrentBgmFile() ? GetCurrentBgmSlot() : -1;
    RequestScriptBgm(bgm, userMusic, 0);
}

// Writes the ids as bytes in table order with kBgmListEnd after the last, and returns their number
// without that mark. An empty span gets nothing, not even the mark.
int32_t CollectBgmIds(std::span<uint8_t> out, int32_t kind) {
    if (out.empty()) return 0;
    const SystemProgress& system = GetSystemProgress();
    int32_t count = 0;
    // One byte is kept back for the end mark: with a span of 8 bytes the loop stops at 7 ids,
    // since 7 + 1 is no longer below 8.
    for (int32_t j = 0; j < kBgmRowCount && static_cast<std::size_t>(count) + 1 < out.size(); ++j) {
        const BgmRow* row = GetBgmRow(j);
        const bool flagged = row->kind2 != 0;
        // kSelectionFlagged goes by kind2 alone, whatever the category. Other selections take
        // category 1, and kSelectionAll drops even that condition.
        const bool listed = kind == kSelectionFlagged ? flagged
                                                      : (row->kind >> 4) == kNormalListCategory || kind == kSelectionAll;
        // A row that plays as another one (an alternate of a content variant not in use) is never offered.
        if (!listed || GetPlayableBgmId(j) != j) continue;
        bool unlocked = false;
        switch (row->kind & 0x0F) {
            // Ids from 256 up lie outside the unlock set and stay locked under this rule.
            case kUnlockHeard: unlocked = j < kUnlockSetSize && IsBgmUnlocked(j) != 0; break;
            case kUnlockAlways: unlocked = true; break;
            case kUnlockBySwitch: unlocked = system.bgmUnlockSwitch != 0; break;
            default: break;
        }
        if (unlocked) out[static_cast<std::size_t>(count++)] = static_cast<uint8_t>(j);
    }
    out[static_cast<std::size_t>(count)] = kBgmListEnd;
    return count;
}

// The robot's default BGM is unlocked only if MarkRobotSeenInEncyclopedia returns true and hands
// back a robot. The weapons' BGMs do not depend on that result.
void UnlockUnitBgms(const Coordinator* unit) {
    if (unit == nullptr) return;
    const RobotObject* robot = nullptr;
    if (MarkRobotSeenInEncyclopedia(unit, &robot) && robot != nullptr && robot->definition != nullptr) {
        UnlockBgm(robot->definition->defaultBgm);
    }
    if (unit->robot == nullptr || unit->robot->weapons == nullptr) return;
    for (const WeaponRecord* weapon : unit->robot->weapons->weapons) {
        if (weapon == nullptr || weapon->basePower == 0) continue;
        // A default byte beyond the last table row names no BGM and is passed over.
        if (weapon->defaultBgm <= kBgmRowCount - 1) UnlockBgm(weapon->defaultBgm);
    }
}
