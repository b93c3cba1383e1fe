// The unit entry record: one roster change that a stage script asks for (a unit joins, leaves, comes back, changes
// robot or pilot, is upgraded, gets parts, changes squad), as the entry table command fills it and the unit-entry
// executor performs it. The layout is fixed: the data model's entry operation reads the record from the robot id on.
#pragma once
#include <cstddef>
#include <cstdint>

// Entry kinds (the entry table's keywords); kind 5 has no keyword, kinds 20 and 21 are reached by no keyword.
enum UnitEntryKind : int32_t {
    kEntryNew = 0,
    kEntryLeave = 1,
    kEntryRejoin = 2,
    kEntryRideChange = 3,
    kEntryEquip = 4,
    kEntryParametaCopy = 6,
    kEntryVersionUp = 7,
    kEntryErase = 8,
    kEntryGetParts = 9,
    kEntrySpotErase = 10,
    kEntryRideOnPilot = 11,
    kEntryTakeOffPilot = 12,
    kEntryTakeOffRobot = 13,
    kEntryExchange = 14,
    kEntryAddParameta = 15,
    kEntryResetTraining = 16,
    kEntryTeamEdit = 17,
    kEntryTeamDissolution = 18,
    kEntrySortieNotNotice = 19,
};

// Operation codes: 0 to 12 are the data model's entry operations, 50 and above the executor's own.
inline constexpr int16_t kEntryOpNew = 0;
inline constexpr int16_t kEntryOpScriptFirst = 50;
inline constexpr int16_t kEntryOpExchange = 51;
inline constexpr int16_t kEntryOpAddParameta = 52;
inline constexpr int16_t kEntryOpResetTraining = 53;
inline constexpr int16_t kEntryOpTeamEdit = 54;
inline constexpr int16_t kEntryOpTeamDissolution = 55;
inline constexpr int16_t kEntryOpSortieNotNotice = 56;

// The operation code of an entry kind; -1 for a kind without one.
int16_t EntryOperationCode(int32_t kind);

// Option bits.
inline constexpr uint16_t kEntryOptionDefault = 0x0001;
inline constexpr uint16_t kEntryOptionKeep = 0x0010;
inline constexpr uint16_t kEntryOptionLeave = 0x0020;
inline constexpr uint16_t kEntryOptionEquip = 0x0040;
inline constexpr uint16_t kEntryOptionVersionUp = 0x0080;
inline constexpr uint16_t kEntryOptionRideMode1 = 0x0100;
inline constexpr uint16_t kEntryOptionRideMode2 = 0x0300;
inline constexpr uint16_t kEntryOptionSpotErase = 0x1000;
inline constexpr uint16_t kEntryOptionVersionUpMode01 = 0x2000;
inline constexpr uint16_t kEntryOptionVersionUpMode2 = 0x4000;
inline constexpr uint16_t kEntryOptionVersionUpModeMinus1 = 0x8000;

inline constexpr int kEntryConditionCount = 8;
inline constexpr int kEntrySquadNameSize = 96;
inline constexpr int kEntryPartCount = 4;
inline constexpr int kEntryValueCount = 4;

struct UnitEntryRecord {
    int32_t kind = -1;
    int32_t notify = 0;  // the table's notify flag, copied into every record
    int32_t conditionFlags[kEntryConditionCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t conditionValues[kEntryConditionCount] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int16_t afterFlag = -1;  // negative: none
    int16_t afterValue = 0;  // non-zero sets, zero clears
    int32_t slotIndex = -1;
    int16_t teamValue = -1;
    char squadName[kEntrySquadNameSize] = {};
    int16_t teamValue2 = 0;
    int16_t reserved180 = 0;
    // From here on the data model's entry operation reads the record.
    int32_t robotId = -1;
    int32_t secondRobotId = -1;
    int32_t pilotId = -1;
    int32_t secondPilotId = -1;
    int16_t operationCode = 0;
    int16_t reserved202 = 0;
    int16_t values[kEntryValueCount] = {};  // entry values 1 to 4
    int16_t lastValue = 0;                  // the field after entry value 4
    uint16_t options = kEntryOptionDefault;
    uint16_t parts[kEntryPartCount] = {};   // part or parameter values
};

static_assert(sizeof(UnitEntryRecord) == 224);
static_assert(offsetof(UnitEntryRecord, conditionFlags) == 8 && offsetof(UnitEntryRecord, conditionValues) == 40);
static_assert(offsetof(UnitEntryRecord, afterFlag) == 72 && offsetof(UnitEntryRecord, slotIndex) == 76);
static_assert(offsetof(UnitEntryRecord, squadName) == 82 && offsetof(UnitEntryRecord, teamValue2) == 178);
static_assert(offsetof(UnitEntryRecord, robotId) == 184 && offsetof(UnitEntryRecord, operationCode) == 200);
static_assert(offsetof(UnitEntryRecord, values) == 204 && offsetof(UnitEntryRecord, lastValue) == 212);
static_assert(offsetof(UnitEntryRecord, options) == 214 && offsetof(UnitEntryRecord, parts) == 216);
