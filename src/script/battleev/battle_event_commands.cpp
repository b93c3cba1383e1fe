/*
 * Answers the event scripts' questions about a fight by turning Lua arguments into calls on the
 * battle context and pushing one result. Arguments are read first, then closed with EndScriptArgs,
 * then the query runs. The fight comes from CurrentBattleEventSource, while the BOMBEF commands
 * also depend on the unit and squad set through SetBomBeforeUnits. The message commands form a
 * pair: the check makes the choice and the getter reads it.
 */
#include "script/battleev/battle_event_commands.h"

#include <array>

#include "battle/calc/battle_calc_records.h"
#include "data/squads/tag_dun.h"
#include "rules/script_rules/name_lookups.h"
#include "script/battleev/battle_event_context.h"
#include "script/battleev/battle_messages.h"
#include "script/commands/script_args.h"
#include "script/commands/unit_commands.h"
#include "script/selectors/unit_selectors.h"

#include <lua.hpp>

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kAnyWeapon = -1;
constexpr int32_t kAllWeaponFlags = 15;

// A pilot or robot argument: the id its key string names; -1 for anything that is not a string.
int32_t KeyStringArg(lua_State* state, int index, int32_t (*lookup)(const char*)) {
    // The type is tested exactly because lua_tostring would also accept a number. The -1 then acts
    // as a wildcard in IsBattleJoinId, so a nil pilot with a robot name asks for that robot with
    // any pilot.
    if (lua_type(state, index) != LUA_TSTRING) return -1;
    return lookup(lua_tostring(state, index));
}

// The default applies when the script leaves out the third argument; an explicit 0 or 1 overrides
// it.
int JoinIdCommand(lua_State* state, int32_t slot0OnlyDefault) {
    const int32_t pilot = KeyStringArg(state, 1, PilotIdFromName);
    const int32_t robot = KeyStringArg(state, 2, RobotIdFromName);
    const bool slot0Only = ScriptIntArgOr(state, 3, slot0OnlyDefault) != 0;
    EndScriptArgs(state);
    return PushScriptTruth(state, IsBattleJoinId(CurrentBattleEventSource(), pilot, robot, slot0Only));
}

// The key, the weapon slot (default any) and the flags (default 15) of the weapon checks.
struct WeaponCheckArgs {
    ScriptKey key;
    int32_t weaponSlot = kAnyWeapon;
    uint32_t flags = kAllWeaponFlags;
};
// The key starts at index 1 and the weapon slot follows at 3, so index 2 belongs to the key. The
// default flags 15 are 1 + 2 + 4 + 8, which turns on each role the two weapon checks know.
WeaponCheckArgs ReadWeaponCheckArgs(lua_State* state) {
    WeaponCheckArgs args;
    args.key = ReadScriptKey(state, 1);
    args.weaponSlot = ScriptIntArgOr(state, 3, kAnyWeapon);
    args.flags = static_cast<uint32_t>(ScriptIntArgOr(state, 4, kAllWeaponFlags));
    EndScriptArgs(state);
    return args;
}

// A BomBefore truth about the destroyed unit.
int BombTruth(lua_State* state, bool (*test)(const BattleEventSource&, const ScriptKey&)) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    return PushScriptTruth(state, test(CurrentBattleEventSource(), key));
}

// One of the given bits is enough. With no destroyed unit set the answer is false.
int TargetOutcomeTruth(lua_State* state, uint16_t bits) {
    EndScriptArgs(state);
    return PushScriptTruth(state, HasTargetOutcome(CurrentBattleEventSource(), GetBomBeforeUnit(), bits));
}

}  // namespace

int ScBtlbefChkBtlmess(lua_State* state) {
    std::array<BattleMessageEntry, kBattleMessageCapacity> entries{};
    const int32_t count = ReadBattleMessageTable(state, entries);
    EndScriptArgs(state);
    // A count of zero or less becomes an empty span, so a negative value is never cast to a huge
    // size.
    const std::span<const BattleMessageEntry> read(entries.data(), count > 0 ? static_cast<size_t>(count) : 0);
    return PushScriptTruth(state, ChooseBattleMessage(CurrentBattleEventSource(), read));
}

int ScBtlbefGetBtlmessNo(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptInt(state, GetChosenBattleMessage());
}

int ScBtlbefUseWeaponChk(lua_State* state) {
    const WeaponCheckArgs args = ReadWeaponCheckArgs(state);
    return PushScriptTruth(state, UsesWeaponBeforeBattle(CurrentBattleEventSource(), args.key, args.weaponSlot,
                                                         args.flags));
}

// Without a third argument the check before battle looks at slot 0 of the main pair, the one after
// battle at every slot of each squad collected.
int ScBtlbefIsJoinId(lua_State* state) { return JoinIdCommand(state, 1); }
int ScBtlaftIsJoinId(lua_State* state) { return JoinIdCommand(state, 0); }

int ScBtlbefIsJoinTag(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const bool mainPairOnly = ScriptIntArg(state, 3) != 0;
    EndScriptArgs(state);
    std::array<TagDun*, kBattleTagCapacity> tags{};
    // The main-pair choice narrows which squads are collected; the key is then tested on whole
    // squads, not on single slots.
    const int32_t n = CollectBattleTags(CurrentBattleEventSource(), mainPairOnly ? kJoinMainPair : kJoinAll, tags);
    bool kept = false;
    for (int32_t i = 0; i < n && !kept; ++i) kept = KeyKeepsTag(key, tags[static_cast<size_t>(i)]);
    return PushScriptTruth(state, kept);
}

int ScBattleIsMapwep(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptTruth(state, IsMapWeaponBattle(CurrentBattleEventSource()));
}

int ScBattleIsMaxbreak(lua_State* state) {
    EndScriptArgs(state);
    return PushScriptTruth(state, IsMaxBreakBattle(CurrentBattleEventSource()));
}

// A key that matches no squad in the battle leads to a null tag and so to -1; otherwise the script
// gets 0, 5 or 10.
int ScBtlbefGetPlacement(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    const BattleEventSource source = CurrentBattleEventSource();
    return PushScriptInt(state, GetBattlePlacementValue(source, FindBattleTagByKey(source, key)));
}

// The flags do not mean quite the same as before battle: 8 covers both kinds of support attacker
// here, and 4 selects nothing.
int ScBtlaftUsedWeaponChk(lua_State* state) {
    const WeaponCheckArgs args = ReadWeaponCheckArgs(state);
    return PushScriptTruth(state,
                           UsedWeaponInBattle(CurrentBattleEventSource(), args.key, args.weaponSlot, args.flags));
}

// True as soon as one unit matches the key and was itself shot down. A match on one unit and a
// loss on another in the same squad do not add up to true.
int ScBtlaftDeadChk(lua_State* state) {
    return BombTruth(state, [](const BattleEventSource& source, const ScriptKey& key) {
        std::array<TagDun*, kBattleTagCapacity> tags{};
        const int32_t n = CollectBattleTags(source, kJoinAll, tags);
        for (int32_t i = 0; i < n; ++i) {
            const TagDun* tag = tags[static_cast<size_t>(i)];
            for (int32_t s = 0; s < tag->SlotCount(); ++s) {
                const Coordinator* unit = tag->SlotAt(s);
                if (unit != nullptr && KeySelectsUnit(key, unit) && WasUnitShotDownInBattle(source, unit)) return true;
            }
        }
        return false;
    });
}

// Damage done by units of the first key to units of the second. The result is -1 without a counted
// hit, so a script can tell that from a hit for 0.
int ScBtlaftHitChk(lua_State* state) {
    const ScriptKey keyA = ReadScriptKey(state, 1);
    const ScriptKey keyB = ReadScriptKey(state, 3);
    EndScriptArgs(state);
    return PushScriptInt(state, TotalHitDamage(CurrentBattleEventSource(), keyA, keyB));
}

int ScBombefDeadChk(lua_State* state) {
    // Compares the key with the unit now being handled and does not look into the battle result.
    return BombTruth(state, [](const BattleEventSource&, const ScriptKey& key) {
        return GetBomBeforeUnit() != nullptr && KeySelectsUnit(key, GetBomBeforeUnit());
    });
}

// Stricter than the dead check: the squad must match the key and each unit present in it must have
// been shot down.
int ScBombefDestroyChk(lua_State* state) {
    return BombTruth(state, [](const BattleEventSource& source, const ScriptKey& key) {
        TagDun* squad = GetBomBeforeSquad();
        return squad != nullptr && KeyKeepsTag(key, squad) && IsSquadDefeatedInBattle(source, squad);
    });
}

// The key is tested against the squad that did the shooting down, not the one that lost the unit.
int ScBombefShotdownChk(lua_State* state) {
    return BombTruth(state, [](const BattleEventSource& source, const ScriptKey& key) {
        TagDun* squad = FindShotDownSquad(source, GetBomBeforeUnit());
        return squad != nullptr && KeyKeepsTag(key, squad);
    });
}

int ScBombefGetShotdownPid(lua_State* state) {
    EndScriptArgs(state);
    return PushUnitPilotKey(state, FindShotDownBy(CurrentBattleEventSource(), GetBomBeforeUnit(), false));
}

// Passing true gives the first partner the credit where there is one; ScBombefGetShotdownPid names
// the acting unit instead.
int ScBombefGetShotdownCountupPid(lua_State* state) {
    EndScriptArgs(state);
    return PushUnitPilotKey(state, FindShotDownBy(CurrentBattleEventSource(), GetBomBeforeUnit(), true));
}

int ScBombefGetBombPid(lua_State* state) {
    EndScriptArgs(state);
    return PushUnitPilotKey(state, GetBomBeforeUnit());
}

int ScBombefSongChk(lua_State* state) { return TargetOutcomeTruth(state, kOutcomeHookB); }
// Accepts what the song check accepts and also a withdrawal, since either bit suffices.
int ScBombefTettaiChk(lua_State* state) { return TargetOutcomeTruth(state, kOutcomeHookB | kOutcomeWithdrawn); }
