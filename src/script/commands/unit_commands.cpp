// The UNIT commands. Squads come from the squads in play or all squads (data/squads/tag_registry.h), units from the
// keys (script/unit_keys.h) or the main and second unit lists.
#include "script/commands/unit_commands.h"

#include <algorithm>
#include <array>
#include <span>

#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/master/master_lookups.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/group_record.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_slots.h"
#include "map/unit_relation.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/robots/robot_values.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/roster/unit_finders.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/unit_container.h"
#include "script/commands/script_args.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/entry/unit_entry_model.h"
#include "script/map_action_job.h"
#include "script/motions/special_motions.h"
#include "data/providers/tag_map_ops.h"
#include "script/unit_command_services.h"
#include "script/unit_effects.h"
#include "script/unit_keys.h"
#include "script/unit_parameters.h"
#include "rules/providers/unit_utilities.h"
#include "data/providers/message_text.h"

#include <lua.hpp>

using rask::mt::TagDun;
using vela::mt::Coordinator;

namespace {

// Both removal commands fall back to this speed index when the script leaves out argument 3.
constexpr int32_t kDefaultRemovalSpeedIndex = 3;
// Argument 4 of ScUnitEscapeB. Mode 1 plays the removal with the bomb variant, mode 2 detaches the
// unit without a wait, and other values, such as the default 0, play the removal without the bomb.
constexpr int32_t kEscapeWithBomb = 1;
constexpr int32_t kEscapeAtOnce = 2;
// Argument 6 of ScUnitJoinToTag. Mode 0 may hold the script for the layer change, mode 2 returns
// before the layer is looked at, and other values, such as 1, check the layer and set it without a
// wait.
constexpr int32_t kJoinAnimated = 0;
constexpr int32_t kJoinNoLayerCheck = 2;
constexpr int32_t kKeyKindPilot = 0;
constexpr int32_t kKeyKindRobot = 2;
constexpr int32_t kMaxSpirits = 5;
constexpr int32_t kRemovalCameraSpeed = 16;
constexpr int32_t kRemovalLeadInWait = 30;
constexpr int32_t kLeftSquadKind = 4;
constexpr int32_t kLeftSquadNumber = 20;
// 0x200000 is bit 21 of the flag word, the same bit that mask 0x02 of ScUnitFlagSet drives. A
// script can therefore clear the mark that ScUnitReplaceTwoUnit leaves on the joining unit.
constexpr uint32_t kReplacedUnitFlag = 0x200000;
constexpr uint32_t kFullRecompute = 63;
constexpr int kRepairCaptionBytes = 64;
constexpr int kNameBytes = 97;  // a squad's display name: up to 96 bytes


// Which flag each mask bit of SC_UNIT_FLAG_SET drives: a bit of the group record's flag word (first) or state word
// (second); the three special bits are handled beside the table.
struct FlagBit {
    uint32_t mask;
    bool stateWord;
    uint32_t bit;
};
// The masks can be combined in one call: mask 0x05 with the flag on matches the first and third
// rows and sets bits 9 and 14 of the state word. Masks 0x08, 0x20 and 0x40 are missing here
// because ScUnitFlagSet handles them by hand.
constexpr std::array<FlagBit, 5> kGroupFlagBits{{
    {0x01, true, 9},
    {0x02, false, 21},
    {0x04, true, 14},
    {0x10, true, 22},
    {0x80, false, 18},
}};
// Works in one direction: with the flag on it clears bit 0 of the state word, with the flag off it
// does nothing.
constexpr uint32_t kMaskClearsRemoval = 0x08;
constexpr uint32_t kMaskPilotEvent = 0x20;
constexpr uint32_t kMaskRobotEvent = 0x40;

// Changes one bit and keeps the others: word 0x5 with bit 1 on gives 0x7, and bit 0 off then gives
// 0x6. The bit must be below 32, the width of the word.
void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? word | (1u << bit) : word & ~(1u << bit); }

// The first unit of the list that `match` accepts; null when none.
template <class Match>
Coordinator* FirstUnitOf(const CoordinatorListMng& list, Match match) {
    Coordinator* found = nullptr;
    // Returning false goes on to the next unit and returning true ends the walk. Without that stop
    // a later match would overwrite the first one.
    list.ForEachInPlace([&](Coordinator* unit) {
        if (!match(unit)) return false;
        found = unit;
        return true;
    });
    return found;
}

Coordinator* FindUnitByPilotIdInList(const CoordinatorListMng& list, int32_t pilotId) {
    return FirstUnitOf(list, [pilotId](const Coordinator* unit) { return Coordinator::GetPilotId(unit) == pilotId; });
}

Coordinator* FindUnitByRobotIdInList(const CoordinatorListMng& list, int32_t robotId) {
    return FirstUnitOf(list, [robotId](const Coordinator* unit) { return Coordinator::GetRobotId(unit) == robotId; });
}

// A name wins over the number, which is used as it stands when there is no name. The key's kind is
// not looked at, so the caller must have checked that this is a pilot key.
int32_t KeyPilotId(const ScriptKey& key) { return key.name != nullptr ? PilotIdFromName(key.name) : key.number; }

// Pushes the id's key string, or nil when the id has none.
int PushKeyText(lua_State* state, const char* text) {
    // lua_pushstring makes its own copy, so the text need not outlive this call. The 1 returned
    // below is the number of results the command reports to Lua.
    if (text == nullptr) lua_pushnil(state);
    else lua_pushstring(state, text);
    return 1;
}

// How a unit's pilot or robot is named to scripts: its id, the id's key string, the answer for no unit.
struct KeyText {
    // Bundling the two lookups with the fallback lets one function serve pilots and robots alike;
    // the id function's result is what the text function takes.
    int32_t (*id)(const Coordinator*);
    const char* (*text)(int32_t);
    const char* invalid;
};
const KeyText kPilotKeyText{Coordinator::GetPilotId, GetPilotText24ById, "pid_Invalid"};
const KeyText kRobotKeyText{Coordinator::GetRobotId, GetRobotRecordPtr24ById, "rid_Invalid"};

// The key string of the unit's pilot (robot), or nil when it has none; the invalid key for no unit.
int PushUnitKey(lua_State* state, const Coordinator* unit, const KeyText& key) {
    // No unit and a unit without a key are different answers to the script: the first gives the
    // invalid key, the second nil. The id -1 is caught below before it can reach the text lookup.
    if (unit == nullptr) return PushKeyText(state, key.invalid);
    const int32_t id = key.id(unit);
    return PushKeyText(state, id == -1 ? nullptr : key.text(id));
}

}  // namespace

int PushUnitPilotKey(lua_State* state, const Coordinator* unit) { return PushUnitKey(state, unit, kPilotKeyText); }

namespace {

// The partner query of the key and n: the partner's key string, or the invalid key.
int PushPartnerKey(lua_State* state, const KeyText& text) {
    // The key takes arguments 1 and 2, so n is argument 3. In contrast to PushUnitKey this never
    // answers nil: no partner, a negative id and an id without key string all end in the invalid
    // key, so the found flag is not needed here.
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t n = ScriptIntArg(state, 3);
    EndScriptArgs(state);
    bool found = false;
    const Coordinator* partner = GetPartnerUnit(key, n, found);
    const int32_t id = partner != nullptr ? text.id(partner) : -1;
    const char* name = id >= 0 ? text.text(id) : nullptr;
    return PushKeyText(state, name != nullptr ? name : text.invalid);
}

// The robot id the argument names; -1 when it is not a string or names none.
int32_t RobotIdArg(lua_State* state, int index) {
    // lua_type is used because lua_isstring also accepts numbers, and a number given here must
    // count as no robot.
    if (lua_type(state, index) != LUA_TSTRING) return -1;
    return RobotIdFromName(lua_tostring(state, index));
}

// Removal of the key's unit: at once (no wait) or through the map-action job's removal program.
int RemoveUnit(lua_State* state, const ScriptKey& key, int32_t speedIndex, bool atOnce, bool bombed) {
    TagDun* tag = FindTagByKey(rask::mt::InPlayTagList(), key);
    Coordinator* unit = FindUnitByKey(rask::mt::InPlayTagList(), key);
    // During an event skip the animated form is treated like the immediate one, so the script goes
    // on in the same call. The speed and the bomb choice have no effect on this path.
    if (atOnce || IsEventSkipping()) {
        rask::mt::DetachUnitFromTagB(tag, unit);
        return 0;
    }
    if (tag == nullptr || unit == nullptr) return 0;
    MapActionJob& job = GetMapActionJob();
    // The job object is shared, so it is reset before a new program is put together. The calls
    // below give the order of the steps: the camera and the waits come first, the detach follows
    // the start of the removal, and the release is last.
    job.Reset();
    job.BindUnitByKey(key);
    job.AddCameraToTag(kRemovalCameraSpeed, speedIndex);
    job.AddWaitCamera();
    job.AddSelectSubSlot();
    job.AddWait(kRemovalLeadInWait);
    job.AddStartUnitRemoval(bombed ? 1 : 0);
    job.AddDetachUnit();
    job.AddReleaseTagCtrl();
    // The script stays suspended until the continuation stops reporting that it is waiting, so the
    // commands after this one find the removal finished.
    return YieldWithContinuation(state, kMapActionJobWait);
}

// Looks at the control slot that ScUnitJoinToTag puts under watch just before it yields; 0 lets
// the script continue.
uint8_t PollLayerChangeWatch(TQLuaMng*) { return IsWatchedTagCtrlBusy() ? kContinuationWaiting : 0; }
const ScriptContinuation kLayerChangeWatch{PollLayerChangeWatch};

// Five spirit numbers from argument `first` on (0 for those left out).
void ReadSpirits(lua_State* state, int first, std::array<int32_t, kMaxSpirits>& spirits) {
    // With first 3 this reads arguments 3 to 7, with first 4 arguments 4 to 8.
    for (int i = 0; i < kMaxSpirits; ++i) spirits[static_cast<size_t>(i)] = ScriptIntArg(state, first + i);
}


// The five stat upgrade levels (not the weapon level, not the custom bonus).
void CopyStatUpgrades(const RobotData& from, RobotData& to) {
    // The loop stops before the weapon kind, so a caller that wants the weapon level as well must
    // copy it itself, as ScUnitGrowthCopy does.
    for (int32_t kind = 0; kind < kUpgradeWeaponKind; ++kind) {
        SetUpgradeLevelOfKind(to, kind, GetUpgradeLevelOfKind(from, kind));
    }
}

}  // namespace

// The unit is looked up in the second unit list and not in the squads in play, so it may lack a
// group record; whether it has one decides between 4 and 0 in the relation call.
int ScUnitFormChange(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t robotId = RobotIdArg(state, 3);
    EndScriptArgs(state);
    Coordinator* unit = FindUnitByKeyInList(GetSecondUnitList(), key);
    if (unit == nullptr) return 0;
    rask::mt::ForwardTagState3Action(nullptr, unit);
    TestUnitRelation(unit, robotId, unit->GetGroupRecord() != nullptr ? 4 : 0);
    return 0;
}

int ScUnitFlagSet(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const auto mask = static_cast<uint32_t>(ScriptIntArg(state, 3));
    // Left out means on, but a given value must be exactly 1: 0 and 2 both switch the flags off.
    const bool on = ScriptIntArgOr(state, 4, 1) == 1;
    EndScriptArgs(state);
    Coordinator* unit = FindUnitByKey(rask::mt::InPlayTagList(), key);
    RobotGroupRecord* record = unit != nullptr ? unit->GetGroupRecord() : nullptr;
    // A unit without a group record ends the command here, so its pilot and robot event flags stay
    // as they are too.
    if (record == nullptr) return 0;
    for (const FlagBit& flag : kGroupFlagBits) {
        if ((mask & flag.mask) != 0) SetBit(flag.stateWord ? record->stateWord : record->flagsWord, flag.bit, on);
    }
    if ((mask & kMaskClearsRemoval) != 0 && on) SetBit(record->stateWord, 0, false);
    if ((mask & kMaskPilotEvent) != 0) SetPilotEventFlag(unit, on);
    // The robot flag goes to the unit that the key finds in the second unit list, which need not
    // be the one found among the squads in play. If that list has no match, this mask bit is
    // skipped.
    if ((mask & kMaskRobotEvent) != 0) {
        if (Coordinator* second = FindUnitByKeyInList(GetSecondUnitList(), key)) SetRobotEventFlag(second, on);
    }
    return 0;
}

int ScUnitBombB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t speedIndex = ScriptIntArgOr(state, 3, kDefaultRemovalSpeedIndex);
    const int32_t animate = ScriptIntArgOr(state, 4, 1);
    EndScriptArgs(state);
    // Argument 4 equal to 0 asks for removal without a wait; any other value plays it, with the
    // bomb variant.
    return RemoveUnit(state, key, speedIndex, animate == 0, true);
}

int ScUnitEscapeB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t speedIndex = ScriptIntArgOr(state, 3, kDefaultRemovalSpeedIndex);
    const int32_t mode = ScriptIntArgOr(state, 4, 0);
    EndScriptArgs(state);
    // The two comparisons exclude each other: mode 2 gives at once without the bomb, mode 1 gives
    // the bomb with the wait, and mode 0 gives neither.
    return RemoveUnit(state, key, speedIndex, mode == kEscapeAtOnce, mode == kEscapeWithBomb);
}

// Moves a unit into another squad and then brings that squad to a layer that suits it. Both
// lookups use all squads, so a unit off the map can join as well; the layer part applies just to
// squads in play.
int ScUnitJoinToTag(lua_State* state) {
    const ScriptKey unitKey = ReadScriptKey(state, 1);
    const ScriptKey tagKey = ReadScriptKey(state, 3);
    char name[kNameBytes] = {};
    ScriptTextArg(state, 5, name, kNameBytes);
    const int32_t mode = ScriptIntArgOr(state, 6, kJoinAnimated);
    EndScriptArgs(state);
    Coordinator* unit = FindUnitByKey(rask::mt::AllTagList(), unitKey);
    TagDun* target = FindTagByKey(rask::mt::AllTagList(), tagKey);
    if (unit == nullptr || target == nullptr) return 0;
    rask::mt::ForwardTagState3Action(nullptr, unit);
    // Must be read before the unit is taken out, because afterwards the unit no longer leads to
    // its old squad, and the way back below needs it.
    TagDun* from = rask::mt::GetUnitOwningTag(unit);
    if (Coordinator::TakeFromTagSlot(unit, 1) == nullptr) return 0;
    if (!target->AddUnit(unit)) {
        // A squad that cannot take the unit leaves it where it was.
        if (from != nullptr) from->AddUnit(unit);
        return 0;
    }
    // An empty name argument keeps the name the target squad already has.
    if (name[0] != '\0') target->SetDisplayName(name);
    // Taking the unit out may have emptied its old squad. The purge waits until the join has
    // succeeded, since the failure branch above still needs that squad to put the unit back.
    rask::mt::PurgeEmptyTags();
    if (mode == kJoinNoLayerCheck) return 0;
    // The same key is looked up again because the unit has moved: the result is now its new squad,
    // or null when that squad is not in play.
    TagDun* holder = FindTagByKey(rask::mt::InPlayTagList(), unitKey);
    if (holder == nullptr) return 0;
    const int32_t layer = rask::mt::CheckUnitCellAction(holder, holder->State().layer, -1, -1);
    // A negative layer or the present one means there is nothing to change.
    if (layer < 0 || layer == holder->State().layer) return 0;
    const int32_t animation = rask::mt::GetTagActionResult(holder, layer);
    // All three conditions are needed for the wait. If the mode is not 0, an event is being
    // skipped or there is no animation for the layer, the layer is set directly further down. The
    // test for a negative animation also keeps the cast to an unsigned byte from turning -1 into
    // 255.
    if (mode == kJoinAnimated && !IsEventSkipping() && animation >= 0) {
        // The action is stored before the control slot is assigned, and the slot is put under
        // watch before the yield, because the poll function asks about the watched slot.
        holder->State().pendingAction = static_cast<uint8_t>(animation);
        WatchTagCtrlSlot(AssignTagCtrlSlotForTag(holder));
        return YieldWithContinuation(state, kLayerChangeWatch);
    }
    rask::mt::SetTagLayer(holder, layer);
    return 0;
}

bool LeaveFromTag(Coordinator* unit, const char* name) {
    TagDun* old = rask::mt::GetUnitOwningTag(unit);
    if (old == nullptr || old->OccupiedCount() <= 1) return false;
    // The new squad is created while the unit is still in its old one, so a failed creation leaves
    // the unit where it was.
    TagDun* created = rask::mt::CreateTag(kLeftSquadKind, kLeftSquadNumber);
    if (created == nullptr) return false;
    int16_t x = 0;
    int16_t y = 0;
    // The cell is taken from the old squad because the new one has no place yet; it is handed to
    // PlaceSquadLikePlayer once the unit is inside.
    rask::mt::GetTagMapPosition(old, x, y);
    if (Coordinator::TakeFromTagSlot(unit, 1) == nullptr) return false;
    created->AddUnit(unit);
    if (name != nullptr && name[0] != '\0') created->SetDisplayName(name);
    PlaceSquadLikePlayer(created, x, y);
    vela::mt::MarkUnitListsDirty();
    return true;
}

int ScUnitLeaveFromTag(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    char name[kNameBytes] = {};
    ScriptTextArg(state, 3, name, kNameBytes);
    EndScriptArgs(state);
    Coordinator* unit = FindUnitByKey(rask::mt::AllTagList(), key);
    if (unit == nullptr) return 0;
    rask::mt::ForwardTagState3Action(nullptr, unit);
    // The result is dropped: for a unit that is alone in its squad nothing is split off, and the
    // script is not told.
    LeaveFromTag(unit, name);
    return 0;
}

int ScUnitParamGet(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t parameter = ScriptIntArg(state, 3);
    EndScriptArgs(state);
    Coordinator* unit = FindUnitByKeyInList(GetMainUnitList(), key);
    // The pilot values are read from the unit that carries the key's pilot now.
    const bool pilotValue = (parameter >= 3 && parameter <= 10) || parameter == 15 || parameter == 16 ||
                            parameter == 19 || parameter == 20;
    // With a pilot key, parameter 5 is read from the second unit list, while parameter 12 stays
    // with the main list. The second search replaces the first result even when it finds nothing,
    // and the answer is then -1.
    if (pilotValue && key.kind == kKeyKindPilot) {
        unit = FindUnitByPilotIdInList(GetSecondUnitList(), KeyPilotId(key));
    }
    return PushScriptInt(state, unit != nullptr ? GetUnitParameter(unit, parameter) : -1);
}

int ScUnitParamCtrl(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t kind = ScriptIntArg(state, 3);
    const int32_t op = ScriptIntArg(state, 4);
    const int32_t value = ScriptIntArgOr(state, 5, 0);
    EndScriptArgs(state);
    Coordinator* unit = nullptr;
    // Named pilot and robot keys are tried in the main unit list first. Numbered keys, other kinds
    // and names without a match there go on to the search through all squads.
    if (key.kind == kKeyKindPilot && key.name != nullptr) {
        unit = FindUnitByPilotIdInList(GetMainUnitList(), PilotIdFromName(key.name));
    } else if (key.kind == kKeyKindRobot && key.name != nullptr) {
        unit = FindUnitByRobotIdInList(GetMainUnitList(), RobotIdFromName(key.name));
    }
    if (unit == nullptr) unit = FindUnitByKey(rask::mt::AllTagList(), key);
    if (unit == nullptr) return 0;
    ChangeUnitParameter(unit, kind, op, value);
    // A change of either will parameter can set off motions, so the changed unit is passed on in a
    // list of one. Other parameters skip this.
    if (kind == kParamWillShared || kind == kParamWill) {
        EntryUnitList changed;
        changed.Add(unit);
        TriggerMotionsForUnits(changed);
    }
    return 0;
}

int ScUnitSpEffectB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    std::array<int32_t, kMaxSpirits> spirits{};
    ReadSpirits(state, 3, spirits);
    EndScriptArgs(state);
    // This command just shows the spirits, so an event skip can drop it whole; applying them is
    // the work of ScUnitSpReflect.
    if (IsEventSkipping()) return 0;
    // The spirits up to the first 0.
    const auto count = static_cast<size_t>(std::find(spirits.begin(), spirits.end(), 0) - spirits.begin());
    Coordinator* unit = FindUnitByKey(rask::mt::InPlayTagList(), key);
    // When no display was started there is nothing to wait for, so the script goes on without a
    // yield.
    if (unit == nullptr || !ShowUnitCommands(unit, std::span<const int32_t>(spirits.data(), count))) return 0;
    return YieldWithContinuation(state, kUnitEffectWait);
}

int ScUnitSpReflect(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t apply = ScriptIntArg(state, 3);
    // Arguments 1 to 3 are the key and the apply switch, so six arguments mean three spirits. The
    // clamp turns a short call into 0 and holds a long one to the size of the array. Here the
    // number of arguments decides and not the first 0, so a 0 among those given is passed on.
    const int32_t count = std::clamp(lua_gettop(state) - 3, 0, kMaxSpirits);
    std::array<int32_t, kMaxSpirits> spirits{};
    ReadSpirits(state, 4, spirits);
    EndScriptArgs(state);
    Coordinator* unit = FindUnitByKey(rask::mt::InPlayTagList(), key);
    if (unit == nullptr) return 0;
    const std::span<const int32_t> taken(spirits.data(), static_cast<size_t>(count));
    // Any apply value other than 1 clears the given spirits, 0 included.
    if (apply == 1) ApplySpiritCommands(unit, taken);
    else ClearSpiritEffects(unit, taken);
    return 0;
}

int ScUnitRepairEffectB(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t op = ScriptIntArg(state, 3);
    const int32_t value = ScriptIntArg(state, 4);
    EndScriptArgs(state);
    Coordinator* unit = FindUnitByKey(rask::mt::InPlayTagList(), key);
    if (unit == nullptr) return 0;
    // A skipped event must still end with the right HP, so the change is made directly with the
    // same operation and value that the effect would have received.
    if (IsEventSkipping()) {
        ChangeUnitParameter(unit, kParamHp, op, value);
        return 0;
    }
    // The caption lives as long as the effect that shows it.
    static char caption[kRepairCaptionBytes];
    // The buffer is static and shared, so each call that gets this far writes over the caption of
    // the one before.
    GetMessageText("TBT_APPUI_HP_REGEN_NAME", caption, sizeof(caption));
    if (!StartRepairEffect(unit, op, value, caption)) return 0;
    return YieldWithContinuation(state, kRepairEffectWait);
}

int ScUnitGetTagpos(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    int32_t position = -1;
    Coordinator* unit = FindUnitByKey(rask::mt::AllTagList(), key);
    if (unit == nullptr || Coordinator::FindTagSlot(unit, position) == nullptr) return PushScriptInt(state, 3);
    // Slots 0 and 1 are reported as they are. The answer 3 covers the rest: a unit in slot 2, a
    // unit without a squad and a key that finds no unit.
    return PushScriptInt(state, position == 0 || position == 1 ? position : 3);
}

void SetUnitTagPosition(Coordinator* unit, int32_t position) {
    int32_t slot = -1;
    TagDun* tag = Coordinator::FindTagSlot(unit, slot);
    if (tag == nullptr) return;
    // A unit already in the wanted slot leaves the squad's selection alone. A unit in slot 1 that
    // is asked for position 0 passes this test, and in a squad of several units slot 0 becomes the
    // selected one.
    if ((position == 0 || position == 1) && position == slot) return;
    if (rask::mt::TagHasSeveralUnits(tag)) tag->State().selectedSlot = 0;
}

int ScUnitSetTagpos(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t position = ScriptIntArgOr(state, 3, 0);
    EndScriptArgs(state);
    Coordinator* unit = FindUnitByKey(rask::mt::AllTagList(), key);
    if (unit == nullptr) return 0;
    SetUnitTagPosition(unit, position);
    rask::mt::ForwardTagState3Action(nullptr, unit);
    return 0;
}

// True when both keys lead to the same squad in play: the first key picks the squad, and the
// second is tested against that squad alone.
int ScUnitTypeCheck(lua_State* state) {
    const ScriptKey first = ReadScriptKey(state, 1);
    const ScriptKey second = ReadScriptKey(state, 3);
    EndScriptArgs(state);
    const TagDun* squad = FindTagByKey(rask::mt::InPlayTagList(), first);
    if (squad == nullptr) return PushScriptTruth(state, false);
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag == squad && KeyKeepsTag(second, tag)) return PushScriptTruth(state, true);
    }
    return PushScriptTruth(state, false);
}

int ScUnitGetPid(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    // Just the squads in play are searched, so a unit waiting in another squad counts as no unit
    // and gives the invalid key, not nil.
    return PushUnitKey(state, FindUnitByKey(rask::mt::InPlayTagList(), key), kPilotKeyText);
}

int ScUnitGetRid(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    return PushUnitKey(state, FindUnitByKey(rask::mt::InPlayTagList(), key), kRobotKeyText);
}

Coordinator* GetPartnerUnit(const ScriptKey& key, int32_t n, bool& found) {
    found = false;
    // A squad in play is preferred; the search through all squads is the fallback for a key that
    // has no match on the map.
    TagDun* squad = FindTagByKey(rask::mt::InPlayTagList(), key);
    if (squad == nullptr) squad = FindTagByKey(rask::mt::AllTagList(), key);
    if (squad == nullptr) return nullptr;
    // The key's unit test over the slot-0 units of all squads.
    const auto selected = [&key](const Coordinator* unit) {
        if (unit == nullptr || !KeySelectsUnit(key, unit)) return false;
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::AllTagList())) {
            if (tag->Unit() == unit) return true;
        }
        return false;
    };
    Coordinator* first = TagDun::GetSlot(squad, 0);
    Coordinator* second = TagDun::GetSlot(squad, 1);
    // Slot 1 is tested first, so for n 2 and a key that selects both units the answer is the
    // slot-0 unit.
    if ((n == 1 || n == 2) && selected(second)) {
        found = true;
        return first;
    }
    if ((n == 0 || n == 2) && selected(first)) {
        // Set because the key's unit was met, whatever the partner is: a unit alone in slot 0 with
        // n 0 gives found true and a null partner.
        found = true;
        return second;
    }
    return nullptr;
}

int ScUnitGetPartnerPid(lua_State* state) { return PushPartnerKey(state, kPilotKeyText); }

int ScUnitGetPartnerRid(lua_State* state) { return PushPartnerKey(state, kRobotKeyText); }

// Puts the second key's unit in the place of the first key's unit. The leaving unit must be in
// play, while the joining one may come from any squad. All three lookups are checked before
// anything is changed.
int ScUnitReplaceTwoUnit(lua_State* state) {
    const ScriptKey first = ReadScriptKey(state, 1);
    const ScriptKey second = ReadScriptKey(state, 3);
    EndScriptArgs(state);
    TagDun* squad = FindTagByKey(rask::mt::InPlayTagList(), first);
    Coordinator* leaving = FindUnitByKey(rask::mt::InPlayTagList(), first);
    Coordinator* joining = FindUnitByKey(rask::mt::AllTagList(), second);
    if (squad == nullptr || leaving == nullptr || joining == nullptr) return 0;
    rask::mt::ForwardTagState3Action(nullptr, leaving);
    rask::mt::ForwardTagState3Action(nullptr, joining);
    // Cell and side are copied from the squad up front: the cell is where the joining unit is
    // activated, and the side is written into its record afterwards.
    const int32_t x = squad->State().x;
    const int32_t y = squad->State().y;
    const uint8_t side = squad->State().side;
    // The joining unit is placed first, so a failed placement changes nothing.
    if (!ActivateUnitGroup(joining, ActivationRequest{x, y, 0})) return 0;
    joining->GetGroupRecord()->side = side;
    PrepareUnitForPlacement(joining, 0);
    joining->GetGroupRecord()->flagsWord |= kReplacedUnitFlag;
    // The joining unit has to be out of its old squad before it is added to this one below, or two
    // squads would hold it.
    Coordinator::TakeFromTagSlot(joining, 1);
    if (squad->OccupiedCount() <= 1) {
        // The squad's only unit leaves with the event removal mark, but the squad is not reset as an emptied
        // squad would be: it stays on the map to take the joining unit.
        Coordinator::LeaveTag(leaving);
        // The leaving unit is marked by hand here because LeaveTag takes the place of the usual
        // detach; the first flag is true for a squad of side 0.
        rask::mt::SetUnitGroupStateBits(leaving, side == 0, 1);
        squad->AddUnit(joining);
    } else {
        // Other units remain in the squad here, so the ordinary detach can be used without
        // emptying it.
        squad->AddUnit(joining);
        rask::mt::DetachUnitFromTagB(squad, leaving);
    }
    // Two squads may have changed their members, so the party lists are rebuilt and the unit lists
    // marked as out of date once both moves are done.
    rask::mt::RebuildPartyLists();
    vela::mt::MarkUnitListsDirty();
    return 0;
}

int ScUnitRideOnRobot(lua_State* state) {
    // The pilot must be given by name; a number or a missing argument answers nil.
    const bool named = lua_type(state, 1) == LUA_TSTRING;
    const int32_t pilotId = named ? PilotIdFromName(lua_tostring(state, 1)) : -1;
    EndScriptArgs(state);
    if (!named) return PushKeyText(state, nullptr);
    const Coordinator* unit = PickUnitFromFinderMatchesB(GetSecondUnitList(), pilotId);
    const int32_t robotId = unit != nullptr ? Coordinator::GetRobotId(unit) : -1;
    // No unit, a unit without a robot and a robot without key string all answer nil, where
    // ScUnitGetRid gives the invalid key for a missing unit.
    return PushKeyText(state, robotId < 0 ? nullptr : GetRobotRecordPtr24ById(robotId));
}

int ScUnitGrowthCopy(lua_State* state) {
    const ScriptKey fromKey = ReadScriptKey(state, 1);
    const ScriptKey toKey = ReadScriptKey(state, 3);
    EndScriptArgs(state);
    Coordinator* from = FindUnitByKey(rask::mt::AllTagList(), fromKey);
    Coordinator* to = FindUnitByKey(rask::mt::AllTagList(), toKey);
    // This test and the record test below come before the first write, so the growth is copied as
    // a whole or not at all.
    if (from == nullptr || to == nullptr || !from->HasRobotAndPilot() || !to->HasRobotAndPilot()) return 0;
    const PilotData* fromPilot = vela::mt::PilotRecordOf(from);
    const RobotData* fromRobot = vela::mt::RobotRecordOf(from);
    RobotData* toRobot = vela::mt::RobotRecordOf(to);
    if (fromPilot == nullptr || fromRobot == nullptr || toRobot == nullptr || vela::mt::PilotRecordOf(to) == nullptr) {
        return 0;
    }
    CopyPilotGrowth(from, to);
    // The experience has to be set before the next call, which derives the pilot's level from it.
    SetPilotExperience(to->pilot, fromPilot->experience);
    SetPilotLevelFromExp(to->pilot);
    // Copied by itself because CopyStatUpgrades leaves the weapon level out.
    toRobot->weaponUpgradeLevel = fromRobot->weaponUpgradeLevel;
    CopyStatUpgrades(*fromRobot, *toRobot);
    // The ability bits, the restore and the recomputation come after the copies, so they work with
    // the new levels and not the old ones.
    RecomputeRobotAbilityBits(to->robot, true);
    FullRestore(to);
    RecomputeParameters(to, kFullRecompute);
    return 0;
}

int ScUnitIsBording(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    EndScriptArgs(state);
    TagDun* squad = FindTagByKey(rask::mt::InPlayTagList(), key);
    return PushScriptTruth(state, rask::mt::GetTagCarrierTag(squad) != nullptr);
}

int ScUnitGetCustomMoney(lua_State* state) {
    const int32_t robotId = RobotIdArg(state, 1);
    EndScriptArgs(state);
    // The id -1, for an argument that is no string or no known robot, is not passed to the finder;
    // the script then gets 0, as it does when no unit has that robot.
    Coordinator* unit = robotId >= 0 ? FindUnitByRobotId(robotId) : nullptr;
    return PushScriptInt(state, unit != nullptr ? RefundRobotUpgrades(unit->robot, 1) : 0);
}

int ScUnitSetSpwp(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    const int32_t ailment = ScriptIntArg(state, 3);
    const int32_t on = ScriptIntArgOr(state, 4, 1);
    EndScriptArgs(state);
    // Left out means on; a given value other than 1, such as 2, is passed as 0.
    SetUnitAilment(FindUnitByKey(rask::mt::AllTagList(), key), ailment, on == 1 ? 1 : 0, true);
    return 0;
}

int ScUnitChkExaction(lua_State* state) {
    const ScriptKey key = ReadScriptKey(state, 1);
    int32_t kind = ScriptIntArg(state, 3);
    EndScriptArgs(state);
    // Kinds outside 1 to 3 are folded to 0, so 7 and -2 both test flag 0.
    if (kind < 1 || kind > 3) kind = 0;
    TagDun* squad = FindTagByKey(rask::mt::InPlayTagList(), key);
    return PushScriptTruth(state, squad != nullptr && TestTagRuntimeFlag(squad, kind) == 1);
}

int ScUnitChgCarryMother(lua_State* state) {
    const int32_t fromId = RobotIdArg(state, 1);
    const int32_t toId = RobotIdArg(state, 2);
    EndScriptArgs(state);
    const RobotDefinition* from = fromId >= 0 ? FindRobotMasterRecord(fromId) : nullptr;
    const RobotDefinition* to = toId >= 0 ? FindRobotMasterRecord(toId) : nullptr;
    if (from == nullptr || to == nullptr) return 0;
    const auto fromKey = static_cast<int16_t>(from->carrierKey);
    const auto toKey = static_cast<int16_t>(to->carrierKey);
    // The sign is tested after the narrowing to 16 bits, where a stored 65535 has become -1.
    // Refusing negative keys also keeps squads with a negative carrier link from matching in the
    // loop.
    if (fromKey < 0 || toKey < 0) return 0;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        // Every squad in play that was linked to the old carrier is moved over, not just the
        // first; squads with another link are left alone.
        if (tag->State().carrierLink == fromKey) tag->State().carrierLink = toKey;
    }
    return 0;
}
