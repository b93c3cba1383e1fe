/*
 * Turns the flat Lua tables of the stage scripts into plain record structs, one value at a time.
 * The tables have no keys, so the order of the read calls is the format: a reader that takes one
 * value too many or too few shifts everything after it. The entry and placement readers open the
 * traversal with OpenTable, pull values through Next and its variants, and close it with
 * EndTableRead and the saved stack height. An empty record span turns those calls into a count
 * query, so a caller can size its buffer and call again. ReadSortieTable stands apart: it reads
 * two named fields by index and needs no traversal.
 */
#include "script/entry/entry_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <lua.hpp>

#include "rules/script_rules/name_lookups.h"
#include "script/enemy_placement.h"
#include "script/lua/lua_table_reader.h"

namespace {

// An absolute stack index, so it stays right while the reads push keys and values above the table.
constexpr int kEntryTableIndex = 1;

// EQUIP and EQUIP_HOLD give the same kind, so a record cannot tell which of the two was written.
// The row with the null text ends the table and must stay last.
constexpr TableKeyword kEntryKindKeywords[] = {
    {"NEW_ENTRY", kEntryNew},          {"LEAVE", kEntryLeave},
    {"REJOIN", kEntryRejoin},          {"RIDECHANGE", kEntryRideChange},
    {"EQUIP", kEntryEquip},            {"EQUIP_HOLD", kEntryEquip},
    {"PARAMETA_COPY", kEntryParametaCopy}, {"VERSION_UP", kEntryVersionUp},
    {"ERASE_ENTRY", kEntryErase},      {"GET_PARTS", kEntryGetParts},
    {"SPOT_ERASE", kEntrySpotErase},   {"RIDE_ON_PILOT", kEntryRideOnPilot},
    {"TAKE_OFF_PILOT", kEntryTakeOffPilot}, {"TAKE_OFF_ROBOT", kEntryTakeOffRobot},
    {"EXCHANGE", kEntryExchange},      {"ADD_PARAMETA", kEntryAddParameta},
    {"RESET_TRAINING", kEntryResetTraining}, {"TEAM_EDIT", kEntryTeamEdit},
    {"TEAM_DISSOLUTION", kEntryTeamDissolution}, {"SORTIE_NOT_NOTICE", kEntrySortieNotNotice},
    {nullptr, -1},
};

// The squad slot names: a prefix, the first name's number, how many and the first slot index.
struct SlotNameRange {
    const char* prefix;
    // True: one letter counted from 'A' follows the prefix; false: a two-digit number counted from
    // 01.
    bool letters;
    int32_t count;
    int32_t firstSlot;
};
// The ranges join without a gap: each first slot is the previous one plus its count (0 + 90 = 90,
// 90 + 15 = 105, 105 + 10 = 115), which leaves 134 as the last slot.
constexpr SlotNameRange kSlotNameRanges[] = {
    {"N_", false, 90, 0}, {"E_", true, 15, 90}, {"M_", false, 10, 105}, {"G_", false, 20, 115}};

// Each statement that reads takes a single value. C++ leaves the evaluation order of function
// arguments open, so two reads in one call could swap their values.
int32_t Next(lua_State* state) { return NextTableInt(state, kEntryTableIndex); }

// The next value as a name resolved by the lookup; -1 for a value that is not text.
int32_t NextId(lua_State* state, int32_t (*lookup)(const char*)) {
    const char* text = nullptr;
    return NextTableString(state, &text, kEntryTableIndex) == kTableStringRead ? lookup(text) : -1;
}

// Works like NextId with the squad slot names; a value that is not text and an unknown name both
// give -1.
int32_t NextSlot(lua_State* state) {
    const char* text = nullptr;
    return NextTableString(state, &text, kEntryTableIndex) == kTableStringRead ? SquadSlotOfName(text) : -1;
}

// The clamp comes before the narrowing: a missing value reads -1, which would otherwise become
// part 65535 in the unsigned field. It becomes 0 instead.
uint16_t NextPart(lua_State* state) { return static_cast<uint16_t>(std::max(Next(state), 0)); }

// The modes have separate bits; any other mode, -1 included, adds none.
uint16_t RideModeBits(int32_t mode) {
    if (mode == 1) return kEntryOptionRideMode1;
    if (mode == 2) return kEntryOptionRideMode2;
    return 0;
}

// Modes 0 and 1 share one bit. Mode -1 has a bit of its own, and -1 is also what a missing value
// reads, so leaving the mode out selects that bit rather than no bit.
uint16_t VersionUpModeBits(int32_t mode) {
    if (mode == -1) return kEntryOptionVersionUpModeMinus1;
    if (mode == 0 || mode == 1) return kEntryOptionVersionUpMode01;
    if (mode == 2) return kEntryOptionVersionUpMode2;
    return 0;
}

// Only adds bits, so it relies on the record having been reset before its values are read.
void SetOption(UnitEntryRecord& r, bool on, uint16_t bits) {
    if (on) r.options = static_cast<uint16_t>(r.options | bits);
}

// The kind's own values (after the conditions and the after-entry flag).
void ReadEntryValues(lua_State* state, UnitEntryRecord& r) {
    // Each case must take exactly the values its kind has in the table. A LEAVE record, for
    // example, is 23 values long: the keyword, 16 for the eight condition pairs, the two
    // after-entry values, then robot, pilot, flag and ride mode.
    switch (r.kind) {
    case kEntryNew:
    case kEntryRejoin:
        r.robotId = NextId(state, RobotIdFromName);
        r.pilotId = NextId(state, PilotIdFromName);
        // The lengths of the values and parts arrays decide how many table values are taken here,
        // so resizing either one changes the script format.
        for (int16_t& value : r.values) value = static_cast<int16_t>(Next(state));
        // Only an exact 1 sets the option; 2 or a missing value leaves it off.
        SetOption(r, Next(state) == 1, kEntryOptionKeep);
        r.options = static_cast<uint16_t>(r.options | RideModeBits(Next(state)));
        for (uint16_t& part : r.parts) part = NextPart(state);
        break;
    case kEntryLeave:
        r.robotId = NextId(state, RobotIdFromName);
        r.pilotId = NextId(state, PilotIdFromName);
        SetOption(r, Next(state) == 1, kEntryOptionLeave);
        r.options = static_cast<uint16_t>(r.options | RideModeBits(Next(state)));
        break;
    case kEntryRideChange:
        r.robotId = NextId(state, RobotIdFromName);
        r.pilotId = NextId(state, PilotIdFromName);
        r.options = static_cast<uint16_t>(r.options | RideModeBits(Next(state)));
        break;
    case kEntryEquip:
        r.robotId = NextId(state, RobotIdFromName);
        SetOption(r, Next(state) == 1, kEntryOptionEquip);
        break;
    case kEntryParametaCopy:
    case kEntryVersionUp:
        r.robotId = NextId(state, RobotIdFromName);
        r.secondRobotId = NextId(state, RobotIdFromName);
        r.pilotId = NextId(state, PilotIdFromName);
        r.secondPilotId = NextId(state, PilotIdFromName);
        // Only elements 2 and 3 are filled, here and for ADD_PARAMETA; the first two keep the
        // record's defaults.
        r.values[2] = static_cast<int16_t>(Next(state));
        r.values[3] = static_cast<int16_t>(Next(state));
        // PARAMETA_COPY ends before these two values. Reading them for it would swallow the next
        // record's keyword and first condition flag.
        if (r.kind == kEntryVersionUp) {
            SetOption(r, Next(state) == 1, kEntryOptionVersionUp);
            r.options = static_cast<uint16_t>(r.options | VersionUpModeBits(Next(state)));
        }
        break;
    case kEntryErase:
    case kEntryRideOnPilot:
    case kEntryTeamDissolution:
        r.robotId = NextId(state, RobotIdFromName);
        r.pilotId = NextId(state, PilotIdFromName);
        break;
    case kEntryGetParts:
        for (uint16_t& part : r.parts) part = NextPart(state);
        break;
    case kEntrySpotErase:
        r.robotId = NextId(state, RobotIdFromName);
        r.pilotId = NextId(state, PilotIdFromName);
        // No value is read for this option; the kind alone implies it.
        SetOption(r, true, kEntryOptionSpotErase);
        break;
    case kEntryTakeOffPilot:
    case kEntryResetTraining: r.pilotId = NextId(state, PilotIdFromName); break;
    case kEntryTakeOffRobot:
    case kEntryExchange: r.robotId = NextId(state, RobotIdFromName); break;
    case kEntryAddParameta:
        r.pilotId = NextId(state, PilotIdFromName);
        r.values[2] = static_cast<int16_t>(Next(state));
        r.values[3] = static_cast<int16_t>(Next(state));
        break;
    case kEntryTeamEdit:
    case kEntrySortieNotNotice:
        // The team value and the squad name are fixed for these kinds, not read from the table;
        // the first value of their own is the slot name, ahead of robot and pilot.
        r.teamValue = 0;
        std::strcpy(r.squadName, "-");
        r.slotIndex = NextSlot(state);
        r.robotId = NextId(state, RobotIdFromName);
        r.pilotId = NextId(state, PilotIdFromName);
        break;
    // Every kind in the keyword table has a case above. A new keyword needs one too if it carries
    // values, or they would be taken for the start of the next record.
    default: break;
    }
}

// Flags and values alternate in the table but land in two parallel arrays. All pairs are read
// whether used or not, so a script has to fill the unused ones, for example with -1, -1.
void ReadConditions(lua_State* state, int32_t (&flags)[kEntryConditionCount], int32_t (&values)[kEntryConditionCount]) {
    for (int i = 0; i < kEntryConditionCount; ++i) {
        flags[i] = Next(state);
        values[i] = Next(state);
    }
}

// The version (the traversal kept open); -1 when the argument is not a table.
int32_t OpenTable(lua_State* state, int& saved) {
    // The saved height doubles as the success sign: -1 means that no traversal was opened, and the
    // caller must return without calling EndTableRead.
    saved = state != nullptr && lua_type(state, kEntryTableIndex) == LUA_TTABLE ? lua_gettop(state) : -1;
    if (saved < 0) return -1;
    const int32_t version = ReadTableVersion(state, true, kEntryTableIndex);
    if (version != -1) return version;
    // An empty table ended its traversal: a fresh one, which ends at once, keeps the reads after this safe.
    BeginTableRead(state, kEntryTableIndex);
    // Version 0 lies below the minimum, so the record loops do not run.
    return 0;
}

// A placement table: its count, then (from the stage table version on) the placement value every record takes and
// the records, each read by readRecord. The number read, the count itself when no records are asked for, -1 without
// a table.
template <typename Record, typename ReadRecord>
int32_t ReadPlacementRecords(lua_State* state, std::span<Record> records, ReadRecord readRecord) {
    int saved = -1;
    const int32_t version = OpenTable(state, saved);
    if (saved < 0) return -1;
    const int32_t count = Next(state);
    int32_t read = 0;
    if (records.empty()) {
        read = count;
    } else if (version >= kMinStageTableVersion) {
        const int32_t placementValue = Next(state);
        // A table count of 5 with room for 3 reads 3 records and leaves the rest of the table
        // unread; a negative count reads none.
        const int32_t wanted = std::min(count, static_cast<int32_t>(records.size()));
        for (; read < wanted; ++read) {
            Record& r = records[static_cast<size_t>(read)];
            // The reset gives fields that readRecord does not fill, such as the enemy record's
            // squadName, their defaults. The shared placement value has to be written after it.
            r = Record{};
            r.placementValue = placementValue;
            readRecord(r);
        }
    }
    // Every path after a successful OpenTable passes here, so the Lua stack goes back to its saved
    // height.
    EndTableRead(state, saved, kEntryTableIndex);
    return read;
}

}  // namespace

int32_t EntryKindOfKeyword(const char* text) { return LookUpTableKeyword(kEntryKindKeywords, text); }

// Builds each name of the ranges in turn and compares it with the text, so the spelling must match
// exactly: "M_05" is i = 4 in the range from 105 and gives 109, "E_C" gives 90 + 2 = 92, while
// "N_1" gives -1.
int32_t SquadSlotOfName(const char* text) {
    if (text == nullptr) return -1;
    for (const SlotNameRange& range : kSlotNameRanges) {
        for (int32_t i = 0; i < range.count; ++i) {
            char name[16];
            if (range.letters) {
                std::snprintf(name, sizeof(name), "%s%c", range.prefix, static_cast<char>('A' + i));
            } else {
                std::snprintf(name, sizeof(name), "%s%02d", range.prefix, static_cast<int>(i + 1));
            }
            if (std::strcmp(name, text) == 0) return range.firstSlot + i;
        }
    }
    return -1;
}

int32_t ReadUnitEntryTable(lua_State* state, std::span<UnitEntryRecord> records, int32_t* entrySet) {
    int saved = -1;
    const int32_t version = OpenTable(state, saved);
    if (saved < 0) return -1;
    int32_t read = 0;
    if (version >= kMinStageTableVersion) {
        // These three values stand once, ahead of the records; the notify flag is then copied into
        // every record.
        const int32_t set = Next(state);
        const int32_t count = Next(state);
        const int32_t notify = Next(state);
        // Written for a count query too, but left untouched when the version is too low.
        if (entrySet != nullptr) *entrySet = set;
        if (records.empty()) {
            read = count;
        } else {
            const int32_t wanted = std::min(count, static_cast<int32_t>(records.size()));
            while (read < wanted) {
                UnitEntryRecord& r = records[static_cast<size_t>(read)];
                r = UnitEntryRecord{};
                r.notify = notify;
                const char* keyword = nullptr;
                NextTableString(state, &keyword, kEntryTableIndex);
                r.kind = EntryKindOfKeyword(keyword);
                r.operationCode = EntryOperationCode(r.kind);
                // Without a known kind the length of the record is unknown, so the start of the
                // next one cannot be found and the whole table is given up. Records filled before
                // this one stay in the buffer but are not counted.
                if (r.operationCode < 0) {
                    read = 0;
                    break;
                }
                ReadConditions(state, r.conditionFlags, r.conditionValues);
                r.afterFlag = static_cast<int16_t>(Next(state));
                r.afterValue = static_cast<int16_t>(Next(state));
                ReadEntryValues(state, r);
                ++read;
            }
        }
    }
    EndTableRead(state, saved, kEntryTableIndex);
    return read;
}

int32_t ReadPlayerPlacementTable(lua_State* state, std::span<PlayerPlacementRecord> records) {
    return ReadPlacementRecords(state, records, [state](PlayerPlacementRecord& r) {
        ReadConditions(state, r.conditionFlags, r.conditionValues);
        r.slotIndex = NextSlot(state);
        // The field is 32 bits wide but the value is cut to 16 bits first: 70000 is stored as
        // 4464.
        r.x = static_cast<int16_t>(Next(state));
        r.y = static_cast<int16_t>(Next(state));
        r.layerMode = Next(state);
        r.mapMode = Next(state);
        r.willOp = Next(state);
        r.willValue = Next(state);
        r.spOp = Next(state);
        r.spValue = Next(state);
        // The table has this value before keepStatus, the reverse of their order in the struct.
        r.noSortieBonus = Next(state);
        r.keepStatus = Next(state);
    });
}

int32_t ReadEnemyPlacementTable(lua_State* state, std::span<EnemyPlacementRecord> records) {
    return ReadPlacementRecords(state, records, [state](EnemyPlacementRecord& r) {
        // Enemy records carry no flag conditions; the squad number comes first.
        r.squadNumber = Next(state);
        r.side = Next(state);
        r.robotWord = Next(state);
        r.x = static_cast<int16_t>(Next(state));
        r.y = static_cast<int16_t>(Next(state));
        r.layerMode = Next(state);
        r.mapMode = Next(state);
        r.groupValue = Next(state);
        r.robotId = NextId(state, RobotIdFromName);
        r.linkedRobotId = NextId(state, RobotIdFromName);
        r.upgradeLevel = Next(state);
        r.robotLevel = Next(state);
        r.pilotId = NextId(state, PilotIdFromName);
        r.pilotLevel = Next(state);
        r.pilotKillBonus = Next(state);
        r.robotEventValue1 = std::max(Next(state), 0);
        r.robotEventValue2 = Next(state);
        r.robotEventValue3 = static_cast<int16_t>(Next(state));
        r.robotEventValue4 = static_cast<int16_t>(Next(state));
        // Empty places read as -1 become 0, and CreateEnemyUnit fits only parts above 0.
        for (int32_t& part : r.partIds) part = std::max(Next(state), 0);
        r.robotEventBit = Next(state);
        r.robotTwoBitMode = Next(state);
        r.groupEventBit = Next(state) != 0 ? 1 : 0;
    });
}

bool ReadSortieTable(lua_State* state, SortieSetup& setup) {
    setup = SortieSetup{};
    if (state == nullptr || lua_type(state, kEntryTableIndex) != LUA_TTABLE) return false;
    const int top = lua_gettop(state);
    lua_rawgeti(state, kEntryTableIndex, 1);
    // The version has to be text that converts to a number, such as "100"; the plain number 100 is
    // refused.
    const bool versioned = lua_type(state, -1) == LUA_TSTRING && lua_tointeger(state, -1) >= kMinStageTableVersion;
    lua_settop(state, top);
    if (!versioned) return false;
    // Hands each element of a named list to take with its index from 1, until the first nil or
    // until take answers false. An element that is not a number arrives as -1. A field that is not
    // a table calls take not at all, and the closing lua_settop restores the stack whichever way
    // the loop ended.
    const auto readInts = [&](const char* field, auto&& take) {
        lua_getfield(state, kEntryTableIndex, field);
        if (lua_type(state, -1) == LUA_TTABLE) {
            const int table = lua_gettop(state);
            for (lua_Integer i = 1;; ++i) {
                lua_rawgeti(state, table, static_cast<int>(i));
                if (lua_isnil(state, -1)) break;
                const int32_t value = lua_type(state, -1) == LUA_TNUMBER ? static_cast<int32_t>(lua_tonumber(state, -1)) : -1;
                lua_pop(state, 1);
                if (!take(static_cast<int32_t>(i), value)) break;
            }
        }
        lua_settop(state, top);
    };
    // The order here is the order of the script's list, which starts with the position count,
    // unlike the struct. The list {12, 3} sets positionCount to 12 and placementValue to 3 and
    // leaves the other five at their defaults.
    int32_t* params[] = {&setup.positionCount, &setup.placementValue, &setup.layerMode, &setup.willOp,
                         &setup.willValue,     &setup.spOp,           &setup.spValue};
    readInts("params", [&](int32_t i, int32_t value) {
        if (i > 7) return false;
        *params[i - 1] = value;
        return true;
    });
    int32_t positions = 0;
    readInts("pos_tbl", [&](int32_t i, int32_t value) {
        if (i == 1) {
            // The list's own count, apart from the positionCount that params sets. Its clamp keeps
            // the index n below inside the positions array.
            positions = std::clamp(value, 0, kSortiePositionCount);
            return true;
        }
        // After the count each position takes six values. Index 9 gives (9 - 2) / 6 = 1 with
        // remainder 1: the condition flag of the second position.
        const int32_t n = (i - 2) / 6;
        if (n >= positions) return false;
        SortiePosition& p = setup.positions[n];
        switch ((i - 2) % 6) {
        case 1: p.conditionFlag = static_cast<int16_t>(value); break;
        case 2: p.conditionValue = static_cast<int16_t>(value); break;
        case 3: p.x = static_cast<int16_t>(value); break;
        case 4: p.y = static_cast<int16_t>(value); break;
        case 5: p.mapMode = value; break;
        // Remainder 0, the first of the six values, is passed over without being stored.
        default: break;
        }
        return true;
    });
    return true;
}
