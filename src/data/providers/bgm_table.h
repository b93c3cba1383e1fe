// The BGM table and the BGM assignments that windows read: 131 rows (row 130 doubles as the default row), the
// assignment slots and the BGM of a robot and of a weapon.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

struct RobotObject;
struct WeaponRecord;

// A BGM table row (64 bytes). The names are the song title of each language column (0..4); the group feeds the
// random choices within a group; `id` equals the row's index. The low nibble of `kind` is the unlock rule (0 never
// listed, 1 once heard, 2 always, 3 while a progress flag is set), its high nibble 1 for rows of the normal selection
// list; `kind2` is nonzero for rows of selection kind 2. `alternate` is 1 on a row that is the alternate version of
// `baseId`; `alternateId` names a row's alternate version (-1 none). The resume position is 0 in the table.
struct BgmRow {
    const char* names[5];
    int16_t group;
    int16_t id;
    uint8_t kind;
    uint8_t flag;
    uint8_t mark;
    uint8_t kind2;
    uint8_t alternate;
    uint8_t reserved49[3];
    int32_t alternateId;
    int32_t baseId;
    int32_t resumePosition;
};
static_assert(sizeof(BgmRow) == 64);
static_assert(offsetof(BgmRow, group) == 40 && offsetof(BgmRow, id) == 42);
static_assert(offsetof(BgmRow, kind) == 44 && offsetof(BgmRow, alternate) == 48);
static_assert(offsetof(BgmRow, alternateId) == 52 && offsetof(BgmRow, baseId) == 56);
static_assert(offsetof(BgmRow, resumePosition) == 60);

inline constexpr int32_t kBgmRowCount = 131;
inline constexpr int32_t kBgmListCapacity = kBgmRowCount + 1;

// The table is content: until it is loaded every row is plain (its own id, group 0, no alternate, empty names).
// Start-up: reads the content set's table file; a missing or malformed file ends the program with the load error,
// after a line on standard error that names the fault.
void LoadBgmTable();
// Takes a table file's bytes; false (the fault on standard error, the table unchanged) when they are malformed.
bool ApplyBgmTableFile(std::span<const uint8_t> bytes);
// Every row plain again.
void ClearBgmTable();

// Row n (0..130); null outside.
const BgmRow* GetBgmRow(int32_t n);

// The accessors of a BGM id answer for an id outside 0..130 as for a plain row without a name: "" for the name,
// the id itself to play, no alternate, resume position 0.
// The name of the current language's column (languages 0, 1, 2, 3, 4 read columns 0, 1, 4, 2, 3).
const char* GetBgmName(int32_t id);
const char* GetBgmRowName(const BgmRow& row);
// The id that plays for `id`: itself, unless it is an alternate row and the content variant is not 1, when its
// base row plays.
int32_t GetPlayableBgmId(int32_t id);
bool IsAlternateBgm(int32_t id);
bool IsAlternateBgmRow(const BgmRow& row);
int32_t GetBgmResumePosition(int32_t id);
// The BGM id of the robot's theme slot (music/slots/bgm_slots.h); -1 for a null robot or definition or a robot without
// a theme slot.
int32_t GetRobotAssignedBgm(const RobotObject* robot);
// The BGM id of assignment slot n (music/slots/bgm_slots.h); -1 outside 0..1061.
int32_t GetBgmAssignmentSlot(int32_t slot);
// The BGM id of the weapon's slot (music/slots/bgm_slots.h); -1 for a null weapon or a weapon without a slot.
int32_t GetSettingsObjectBgm(const WeaponRecord* weapon);
